/*
 * Checks how arbitrary text, such as a URL or user input, becomes a file name or a relative path.
 * SafeFileName yields one path part, while SafeRelativePath keeps the slashes and may refuse.
 * Results are joined to a folder and judged by StaysInside, on path text alone, so no files are
 * needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/formats/FileName.h"

namespace {

namespace fs = std::filesystem;

// True when path, taken lexically, is folder itself or below it.
bool StaysInside(const fs::path& folder, const fs::path& path) {
    // For folder /data/app, /data/app/x gives "x", the folder itself gives ".", and /data/x gives
    // "../x", which fails. The result is empty when no relative path exists, as between an
    // absolute and a relative one.
    auto rel = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

TEST(FileName, HostileNamesStayInside) {
    const fs::path folder = "/data/app";
    // The explicit length 8 keeps the NUL inside the string; without it the name would end at
    // "nul".
    const std::string hostile[] = {
        "..", ".", "../x", "../../etc/passwd", "/etc/passwd", "..\\..\\win", "a\\..\\..\\b",
        std::string("nul\0byte", 8), std::string(5000, 'a'), std::string(300, '/'), "~", "-rf",
        ".hidden", "a/../../b", "headshots/https://cdn.example/x/../../y.png", "\xff\xfe",
        "con", "aux.txt", "x%2F..%2F", std::string(1000, '.'),
    };
    for (const auto& name : hostile) {
        auto file = engine::SafeFileName(name);
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(file->find('/'), std::string::npos) << name;
        EXPECT_EQ(file->find('\0'), std::string::npos) << name;
        EXPECT_LE(file->size(), 150u) << name;
        EXPECT_NE(*file, ".");
        EXPECT_NE(*file, "..");
        EXPECT_NE(file->front(), '.') << name;
        EXPECT_TRUE(StaysInside(folder, folder / *file)) << name;

        // A refusal is accepted here; only a returned path must hold the rules.
        if (auto rel = engine::SafeRelativePath(name)) {
            EXPECT_TRUE(StaysInside(folder, folder / *rel)) << name;
            for (const auto& part : fs::path(*rel)) {
                EXPECT_NE(part, "..") << name;
                EXPECT_NE(part, ".") << name;
            }
        }
    }
}

TEST(FileName, EmptyHasNoName) {
    EXPECT_FALSE(engine::SafeFileName(""));
    EXPECT_FALSE(engine::SafeRelativePath(""));
    EXPECT_FALSE(engine::SafeRelativePath("///"));
    EXPECT_FALSE(engine::Inside("/data", ""));
    // Each part has 100 characters, within the 150 allowed above, so it is the whole path of 2020
    // that is refused.
    std::string manyParts;
    for (int i = 0; i < 20; ++i) manyParts += std::string(100, 'a') + "/";
    EXPECT_FALSE(engine::SafeRelativePath(manyParts));
}

TEST(FileName, PlainNamesStayReadableAndDistinctNamesStayDistinct) {
    EXPECT_EQ(*engine::SafeFileName("targets"), "targets");
    EXPECT_EQ(*engine::SafeFileName("user@example.com"), "user@example.com");
    EXPECT_EQ(*engine::SafeFileName("Team-1_A.png"), "Team-1_A.png");
    EXPECT_EQ(*engine::SafeFileName("Veza Zaviz"), "Veza Zaviz");
    EXPECT_EQ(*engine::SafeFileName(" edge "), "%20edge%20");
    EXPECT_EQ(*engine::SafeRelativePath("assets/masks/a.png"), "assets/masks/a.png");
    EXPECT_EQ(*engine::SafeRelativePath("/abs//x"), "abs/x");
    // Escaping the first dot is enough to stop the part being "..".
    EXPECT_EQ(*engine::SafeRelativePath("../x"), "%2E./x");

    std::set<std::string> seen;
    // A literal "%2Ea" must not meet the escaped form of ".a", and the last two long names share
    // their first 200 characters, so cutting alone would merge them.
    const std::string names[] = {"a/b", "a%2Fb", "a\\b", "a b", "a%20b", "a_b", ".a", "%2Ea",
                                 std::string(200, 'x'), std::string(200, 'x') + "y",
                                 std::string(201, 'x')};
    for (const auto& n : names) EXPECT_TRUE(seen.insert(*engine::SafeFileName(n)).second) << n;
    // The same name finds the same file.
    EXPECT_EQ(engine::SafeFileName(std::string(200, 'x')), engine::SafeFileName(std::string(200, 'x')));
}

}  // namespace
