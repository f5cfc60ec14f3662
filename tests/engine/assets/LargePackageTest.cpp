// A package as large as a team's real one, made here (never kept in the repository): its download
// through the development server costs the process a small, fixed amount of memory.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/assets/ArchiveCache.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using qvtest::AssetsTest;
namespace fs = std::filesystem;

class Runner : public engine::Behaviour {};

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Starts the peak resident size again from the current one; false where the system does not let it.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    return bool(out << "5" << std::flush);
}

// `bytes` of noise that does not compress, written in pieces.
void WriteNoise(const fs::path& file, uint64_t bytes, uint64_t seed) {
    std::ofstream out(file, std::ios::binary);
    std::vector<uint64_t> block(1 << 16);
    uint64_t x = seed | 1;
    for (uint64_t done = 0; done < bytes;) {
        for (auto& v : block) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            v = x;
        }
        size_t n = size_t(std::min<uint64_t>(bytes - done, block.size() * sizeof(uint64_t)));
        out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(n));
        done += n;
    }
}

// A zip of the staged files, stored (noise does not deflate), read by libzip from the files.
void ZipFiles(const fs::path& out, const std::vector<std::pair<std::string, fs::path>>& entries) {
    int error = 0;
    zip_t* z = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(z);
    for (const auto& [name, file] : entries) {
        zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
        ASSERT_TRUE(src);
        zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

engine::Hash128 HashOfFile(const fs::path& file) {
    engine::Hash128Stream hash;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> piece(1 << 20);
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0)
        hash.Update({reinterpret_cast<const uint8_t*>(piece.data()), size_t(in.gcount())});
    return hash.Digest();
}

class LargePackageTest : public AssetsTest {};

TEST_F(LargePackageTest, DownloadingTwoHundredMebibytesCostsLessThanSixtyFour) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers keep freed memory resident (ASan's quarantine holds up to 256 MiB), so the peak
    // says nothing about the download here; the plain build measures it.
    GTEST_SKIP() << "resident memory is not the program's own under a sanitizer";
#endif
    constexpr uint64_t kMiB = 1024 * 1024;
    fs::path stage = root / "stage" / "Large";
    fs::create_directories(stage);
    std::vector<std::pair<std::string, fs::path>> entries;
    for (int i = 0; i < 4; ++i) {  // four entries of 50 MiB: each within the package's entry limit
        fs::path file = stage / ("noise" + std::to_string(i) + ".bin");
        WriteNoise(file, 50 * kMiB, uint64_t(i) + 7);
        entries.emplace_back("assets/resources/noise" + std::to_string(i) + ".bin", file);
    }
    qvtest::WriteFile(stage / "tiger.png", qvtest::PngOf(2, 2, 9, 9, 9));
    entries.emplace_back("assets/resources/tiger.png", stage / "tiger.png");
    fs::path package = root / "content" / "teams" / "Large" / "Android" / "facepaintbundle";
    fs::create_directories(package.parent_path());
    ZipFiles(package, entries);
    ASSERT_GE(fs::file_size(package), 200 * kMiB);
    const engine::Hash128 hash = HashOfFile(package);
    fs::remove_all(stage);

    auto& runnerBehaviour = engine::GameObject::Create("runner").AddComponent<Runner>();
    runner.Frame();
    if (!ResetPeak()) GTEST_SKIP() << "the peak resident size cannot be reset here";
    const long before = StatusKb("VmRSS");

    engine::ArchiveLoadResult result = engine::Fail("not run");
    bool done = false;
    engine::HttpProgress seen;
    auto load = engine::ArchiveCache::LoadFromCacheOrDownload(Url("/teams/Large/Android/facepaintbundle"), hash);
    runnerBehaviour.StartRoutine([](engine::ArchiveLoad op, engine::ArchiveLoadResult& out, bool& flag) -> engine::Routine {
        out = co_await op;
        flag = true;
    }(load, result, done));
    ASSERT_TRUE(FramesWhileInFlightUntil(
        [&] {
            if (!done) seen = load.Progress();
            return done;
        },
        120));
    const long peak = StatusKb("VmHWM");

    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_FALSE(result->fromCache);
    EXPECT_EQ(result->archive->AssetNames().size(), 5u);
    EXPECT_TRUE(result->archive->LoadTexture("assets/resources/tiger.png"));
    EXPECT_TRUE(engine::ArchiveCache::IsVersionCached(Url("/teams/Large/Android/facepaintbundle"), hash));
    // The progress knew the whole size from the answer's length.
    EXPECT_EQ(seen.total, fs::file_size(package));
    EXPECT_GT(seen.received, 0u);
    EXPECT_LT((peak - before) * 1024, long(64 * kMiB)) << "grew by " << (peak - before) / 1024 << " MiB";
    // Nothing is left of the download but the kept copy.
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(engine::ArchiveCache::Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace
