/*
 * Checks that entry names of many shapes become files inside one data folder, and that failed
 * saves and loads come back as results carrying a message. Every test gets its own temporary root
 * with the storage working in a subfolder, so a write that escapes by one level lands in the root,
 * where a walk can find it. Text, bytes and images are saved under a name and read back through
 * the same name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/core/Texture.h"
#include "engine/device/Storage.h"
#include "engine/device/TextureImages.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

// The members initialise in declaration order and each needs the one before it: root refers into
// temp, data is built from root, and storage is built from data. Reordering them would read a
// member before it exists.
class StorageTest : public ::testing::Test {
protected:
    StorageTest() : data(root / "data"), storage(data) { fs::create_directories(data); }

    // Compares path text only, so it also works for files not yet written. For example, data/../x
    // normalises to a sibling of data, whose relative form starts with ".." and is rejected. The
    // data folder itself gives "." and counts as inside, which the walk over root relies on.
    bool Inside(const fs::path& p) const {
        auto rel = p.lexically_normal().lexically_relative(data);
        return !rel.empty() && *rel.begin() != "..";
    }

    testsupport::TempFolder temp{"storage"};
    const fs::path& root = temp.path();
    fs::path data;
    engine::Storage storage;
};

TEST_F(StorageTest, EntryNamesTable) {
    // The explicit length of 8 keeps the zero byte and what follows it; without it the string
    // would end at "nul". The 4000-character name is longer than common file systems accept for a
    // single file name.
    const std::string names[] = {
        "targets", "crc", "user+tag@example.com", "headshots/https://cdn.test/img/p1.png?v=2",
        "headshots/https://cdn.test/img/p2.png", ".", "../outside", "..\\..\\x",
        std::string("nul\0name", 8), std::string(4000, 'n'), "headshots/../../escape",
        "a/b/c/d", "screenshot.png",
    };
    // A failed insert means that two different names were given the same file.
    std::set<fs::path> files;
    for (const auto& name : names) {
        auto path = storage.PathOf(name);
        ASSERT_TRUE(path) << name;
        EXPECT_TRUE(Inside(*path)) << name << " -> " << *path;
        EXPECT_EQ(storage.PathOf(name), path) << name;  // the same name finds the same file
        EXPECT_TRUE(files.insert(*path).second) << name;
        ASSERT_TRUE(storage.SaveText(name, "v:" + name).ok()) << name;
    }
    // Reading starts only after every save, and each text contains its own name, so an entry
    // overwritten by a later one shows up here.
    for (const auto& name : names) {
        auto back = storage.LoadText(name);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), "v:" + name);
    }
    // Nothing was written outside the data folder.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        EXPECT_TRUE(Inside(entry.path())) << entry.path();
    EXPECT_EQ(storage.PathOf("targets"), data / "targets");
    EXPECT_EQ(storage.PathOf("headshots/x.png")->parent_path(), data / "headshots");

    // None of these names an entry: nothing at all, a folder with nothing after the slash, and an
    // absolute path. Saving must fail with a message as well as PathOf returning nothing.
    for (const std::string bad : {"", "headshots/", "/etc/passwd"}) {
        EXPECT_FALSE(storage.PathOf(bad)) << bad;
        auto saved = storage.SaveText(bad, "x");
        EXPECT_FALSE(saved.ok()) << bad;
        EXPECT_FALSE(saved.error().empty());
    }
}

TEST_F(StorageTest, HeadshotsFolderIsDeletedAsAWhole) {
    ASSERT_TRUE(storage.SaveText("headshots/https://a.test/1.png", "1").ok());
    ASSERT_TRUE(storage.SaveText("headshots/https://a.test/2.png", "2").ok());
    ASSERT_TRUE(storage.SaveText("targets", "feed").ok());
    EXPECT_TRUE(storage.DirectoryExists("headshots"));
    EXPECT_TRUE(storage.DeleteDirectory("headshots").ok());
    EXPECT_FALSE(storage.DirectoryExists("headshots"));
    EXPECT_FALSE(storage.Exists("headshots/https://a.test/1.png"));
    EXPECT_TRUE(storage.Exists("targets"));
    EXPECT_TRUE(storage.DeleteDirectory("headshots").ok());  // already gone: fine
    // An entry and a folder of the same name cannot both exist: the second one is an error.
    ASSERT_TRUE(storage.SaveText("headshots/y", "1").ok());
    EXPECT_FALSE(storage.SaveText("headshots", "x").ok());
    EXPECT_TRUE(storage.DeleteDirectory("headshots").ok());
    EXPECT_TRUE(fs::exists(data));
    // An empty name would mean the data folder itself, so it is refused, unlike a folder that is
    // merely absent.
    EXPECT_FALSE(storage.DeleteDirectory("").ok());
    EXPECT_TRUE(storage.DeleteDirectory("..").ok());  // names a folder inside, never the parent
    EXPECT_TRUE(fs::exists(data / "targets"));
}

TEST_F(StorageTest, WritesReplaceAtomicallyAndLeaveNoTemporaries) {
    // The long text goes first: writing "short" over it in place without truncating would leave a
    // tail of 'a' characters.
    ASSERT_TRUE(storage.SaveText("targets", std::string(100000, 'a')).ok());
    ASSERT_TRUE(storage.SaveText("targets", "short").ok());
    EXPECT_EQ(storage.LoadText("targets").value(), "short");
    int files = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        ++files;
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
    }
    // The total also catches a leftover whose name lacks the ".tmp-" mark.
    EXPECT_EQ(files, 1);
}

TEST_F(StorageTest, FailuresComeBackAsErrors) {
    auto missing = storage.LoadText("never-written");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("\"never-written\""), std::string::npos) << missing.error();
    // Deleting what is not there succeeds, while loading it is an error.
    EXPECT_TRUE(storage.Delete("never-written").ok());

    // A file where the entry's folder should be.
    ASSERT_TRUE(storage.SaveText("blocker", "x").ok());
    auto blocked = storage.SaveText("blocker/inner", "y");
    EXPECT_FALSE(blocked.ok());
    EXPECT_FALSE(blocked.error().empty());

    ASSERT_TRUE(storage.SaveText("notimage", "<html>").ok());
    auto notImage = storage.LoadImage("notimage");
    EXPECT_FALSE(notImage.ok());
    EXPECT_NE(notImage.error().find("not a PNG or JPEG"), std::string::npos) << notImage.error();
}

TEST_F(StorageTest, BytesAndImages) {
    std::vector<uint8_t> bytes = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(storage.SaveBytes("logo", bytes).ok());
    EXPECT_EQ(storage.LoadBytes("logo").value(), bytes);

    // Unequal sides reveal swapped dimensions, and the off-centre pixel reveals a flip: mirrored
    // it would sit at (2, 2), upside down at (1, 0).
    auto tex = engine::Texture::Create(4, 3, "t");
    tex->SetPixel(1, 2, engine::Color(1, 0, 0, 1));
    ASSERT_TRUE(storage.SaveImage("headshots/https://x.test/a.png", *tex).ok());
    auto back = storage.LoadImage("headshots/https://x.test/a.png");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value()->width, 4);
    EXPECT_EQ(back.value()->height, 3);
    EXPECT_EQ(back.value()->rgba, tex->rgba);
}

}  // namespace
