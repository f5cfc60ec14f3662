// Packages made by the packer, opened with libzip, and the manifest's hash checked with xxHash.
#include <gtest/gtest.h>
#include <xxhash.h>
#include <zip.h>

#include "TestServer.h"
#include "devserver/packer/ContentPacker.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::WriteFile;

// Gives the names in the archive's own index order, so a test that compares the entire list checks
// the order of the entries as well as their names. An archive that does not open fails the
// expectation and gives an empty list, and the calling test goes on.
std::vector<std::string> EntryNames(const fs::path& archive) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    EXPECT_NE(z, nullptr) << archive;
    std::vector<std::string> names;
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.push_back(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return names;
}

// Gives an empty string both for an archive that does not open and for a name it does not hold, so
// a comparison with non-empty text fails in either case.
std::string Entry(const fs::path& archive, const std::string& name) {
    int err = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!z) return {};
    std::string out;
    zip_stat_t st;
    if (zip_stat(z, name.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name.c_str(), 0);
        // st.size is the uncompressed length, so the string is sized for the entire entry before
        // the read.
        out.resize(st.size);
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// Hashes with xxHash directly, not through the packer, so a mistake in the packer's own hashing
// cannot hide itself. The canonical form is big-endian, so the text does not depend on the
// machine's byte order. The high half of a byte comes first: 0xA3 gives "a3", and 16 bytes give 32
// digits.
std::string Xxh128Hex(const std::string& bytes) {
    XXH128_canonical_t c;
    XXH128_canonicalFromHash(&c, XXH3_128bits(bytes.data(), bytes.size()));
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : c.digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

struct PackerTest : ::testing::Test {
    // Declared before dir, which is bound to this folder's path; members are initialised in the
    // order of their declaration.
    testsupport::TempFolder folder{"devserver-pack"};
    const fs::path& dir = folder.path();
};

TEST_F(PackerTest, APackageListsLowerCaseNamesAndTheManifestHashMatchesItsBytes) {
    WriteFile(dir / "src/Assets/Images/UI/Mask_Button.png", "png bytes");
    WriteFile(dir / "src/Assets/Images/mask_icons/tiger_icon.png", "icon");
    WriteFile(dir / "src/assets/resources/file/hashtags.txt", "#Tigres #Qorvote");
    fs::path out = dir / "out/UnityAssetBundles/Android";

    auto r = devserver::PackFolder(dir / "src", out);
    ASSERT_TRUE(r.ok()) << r.error();
    // The package has its default name, while the manifest takes the last part of the output
    // folder, here "Android".
    EXPECT_EQ(r->package, out / "facepaintbundle");
    EXPECT_EQ(r->manifest, out / "Android");

    // Sorted by the lowered names, not by the order of writing: "mask_icons" comes before "ui"
    // although the button was written first.
    std::vector<std::string> expected = {"assets/images/mask_icons/tiger_icon.png",
                                         "assets/images/ui/mask_button.png",
                                         "assets/resources/file/hashtags.txt"};
    EXPECT_EQ(EntryNames(r->package), expected);
    EXPECT_EQ(Entry(r->package, "assets/resources/file/hashtags.txt"), "#Tigres #Qorvote");
    EXPECT_EQ(Entry(r->package, "assets/images/ui/mask_button.png"), "png bytes");

    EXPECT_EQ(EntryNames(r->manifest), std::vector<std::string>{"AssetBundleManifest"});
    std::string manifest = Entry(r->manifest, "AssetBundleManifest");
    std::string hash = Xxh128Hex(ReadFile(r->package));
    // One header line, then a line with name and hash for the archive. The hash covers the package
    // file's bytes as a whole, not the contents of its entries.
    EXPECT_EQ(manifest, "qorvote-manifest 1\nfacepaintbundle " + hash + "\n");
    EXPECT_EQ(r->hash, hash);
    auto parsed = devserver::ParseManifestText(manifest);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].first, "facepaintbundle");
    EXPECT_EQ(parsed[0].second, hash);
}

TEST_F(PackerTest, TheSameFolderGivesTheSameBytesAndAChangeGivesAnotherHash) {
    WriteFile(dir / "src/assets/a.txt", "one");
    // The two outputs differ only in their parent folder, so neither the output path nor a second
    // run may leave a trace in the package.
    auto first = devserver::PackFolder(dir / "src", dir / "a/Android");
    auto second = devserver::PackFolder(dir / "src", dir / "b/Android");
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(ReadFile(first->package), ReadFile(second->package));
    WriteFile(dir / "src/assets/a.txt", "two");
    // Packs over the first output, so the manifest already there has to be replaced by one with
    // the new hash.
    auto third = devserver::PackFolder(dir / "src", dir / "a/Android");
    ASSERT_TRUE(third.ok());
    EXPECT_NE(third->hash, first->hash);
    EXPECT_NE(Entry(third->manifest, "AssetBundleManifest").find(third->hash), std::string::npos);
}

TEST_F(PackerTest, TheManifestListsEveryArchiveOfTheFolder) {
    WriteFile(dir / "src/assets/a.txt", "a");
    fs::path out = dir / "out/Android";
    ASSERT_TRUE(devserver::PackFolder(dir / "src", out, {.packageName = "otherbundle", .manifestName = ""}).ok());
    // The second run packs only the default package, yet its manifest must also list the archive
    // left by the first run. The list is in name order, not in order of packing.
    auto r = devserver::PackFolder(dir / "src", out);
    ASSERT_TRUE(r.ok());
    auto listed = devserver::ParseManifestText(Entry(r->manifest, "AssetBundleManifest"));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].first, "facepaintbundle");
    EXPECT_EQ(listed[1].first, "otherbundle");
    EXPECT_EQ(listed[1].second, Xxh128Hex(ReadFile(out / "otherbundle")));
}

TEST_F(PackerTest, RefusesFoldersThatWouldGiveAmbiguousOrNoEntries) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
    };
    // Logo.png and logo.png would both become assets/logo.png once lowered, so one name would
    // stand for two files.
    const Case cases[] = {
        {"names differing only in case", {"assets/Logo.png", "assets/logo.png"}},
        {"a space in a name", {"assets/my logo.png"}},
        {"no files at all", {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::path src = dir / ("case" + std::to_string(n++));
        // Needed for the case without files: it must be an existing, empty folder, as a missing
        // one is checked separately below.
        fs::create_directories(src);
        for (const auto& f : c.files) WriteFile(src / f, "x");
        // The output lies beside the source, for example case0-out next to case0, so it cannot
        // become input.
        auto r = devserver::PackFolder(src, src.string() + "-out/Android");
        EXPECT_FALSE(r.ok()) << c.what;
    }
    EXPECT_FALSE(devserver::PackFolder(dir / "missing", dir / "out/Android").ok());
}

}  // namespace
