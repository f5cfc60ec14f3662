#pragma once
// The archive cache: content packages kept on the device between runs, by address and hash.
//
// Contract:
// - The cache lives in one folder (default: the data folder's ".archive-cache", a name the storage
//   rule never gives an entry). ready() is true once that folder can be used.
// - LoadFromCacheOrDownload(address, hash) returns an operation a routine can wait on. When the
//   cache holds a copy for the same address and hash it opens that copy and makes no request;
//   otherwise it downloads the address into a file of the cache folder, hashing it as it
//   arrives, then moves the file under the address and hash with one rename and opens it from
//   there (entries are read from the file, so memory does not grow with the package). A zero
//   hash is never cached: such an archive is downloaded every time and its file removed once
//   open. A download whose bytes do not have the manifest's hash is refused (not opened, not
//   kept); a download that fails leaves no file.
//   Copies of the same address with other hashes stay until ClearCache().
// - A package download has no total time limit: it fails when less than
//   kPackageStallBytesPerSecond arrive a second for kPackageStallMs (a trickle is a stall), or
//   past kPackageMaxBytes. Progress() tells how far it is while it runs. Whatever fails on the way (the request, the hash,
//   an archive that does not open within its limits, even an exception) is the operation's error.
// - The operation's result is the archive (and whether it came from the cache), or the error: the
//   HTTP client's text for a failed request, or why the bytes were refused.
// - ClearCache() removes every cached copy; archives already open are not affected.
// - Main thread only.
//
// Usage:
//   while (!engine::ArchiveCache::ready()) co_await engine::NextFrame{};
//   auto result = co_await engine::ArchiveCache::LoadFromCacheOrDownload(url, hash);
//   if (result.ok()) bundle = result->archive;
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Archive.h"
#include "engine/assets/Hash128.h"
#include "engine/device/Http.h"

namespace engine {

struct LoadedArchive {
    ArchivePtr archive;
    bool fromCache = false;
};
using ArchiveLoadResult = engine::Result<LoadedArchive>;

class ArchiveLoad {
public:
    struct State;
    ArchiveLoad() = default;
    explicit ArchiveLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Moves the operation on (the engine polls it once a frame while a routine waits).
    bool Ready() const;
    ArchiveLoadResult Result() const;
    bool Valid() const { return state_ != nullptr; }
    // Bytes received and announced of the download (nothing for a copy from the cache).
    HttpProgress Progress() const;

private:
    std::shared_ptr<State> state_;
};

class ArchiveCache {
public:
    static bool ready();
    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();

    static constexpr long kPackageStallMs = 20000;
    static constexpr long kPackageStallBytesPerSecond = 256;
    static constexpr size_t kPackageMaxBytes = 256u * 1024 * 1024;
    // The device client's options with the package limits above.
    static HttpOptions PackageDownloadOptions();

    static ArchiveLoad LoadFromCacheOrDownload(const std::string& address, const Hash128& hash);
    static bool IsVersionCached(const std::string& address, const Hash128& hash);
    static int CachedVersionCount();
    static bool ClearCache();
};

}  // namespace engine
