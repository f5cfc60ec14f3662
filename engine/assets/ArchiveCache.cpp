#include "engine/assets/ArchiveCache.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/Files.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "engine/device/Storage.h"
#include "engine/formats/FileName.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& FolderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

std::optional<fs::path> CacheFile(const std::string& address, const Hash128& hash) {
    if (!hash.IsValid()) return std::nullopt;
    auto dir = SafeFileName(address);
    if (!dir) return std::nullopt;
    return ArchiveCache::Folder() / *dir / hash.ToString();
}

}  // namespace

HttpOptions ArchiveCache::PackageDownloadOptions() {
    HttpOptions o = Device::HasHttp() ? Device::Http().options() : HttpOptions{};
    // A large package on a slow link takes its time; only a transfer that stops is given up.
    o.timeoutMs = 0;
    o.stallMs = kPackageStallMs;
    o.stallBytesPerSecond = kPackageStallBytesPerSecond;
    o.maxBodyBytes = kPackageMaxBytes;
    return o;
}

namespace {

// A package on its way to the device: written to a file in the cache folder and hashed as it
// arrives, so that memory stays flat whatever its size. A download that does not end well leaves
// no file behind.
struct PackageFile {
    fs::path temp;
    FILE* file = nullptr;
    Hash128Stream hash;
    std::string error;  // why a piece could not be written

    ~PackageFile() { Discard(); }

    static std::shared_ptr<PackageFile> Create() {
        static std::atomic<unsigned> counter{0};
        auto p = std::make_shared<PackageFile>();
        p->temp = ArchiveCache::Folder() /
                  (".download-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        p->file = std::fopen(p->temp.c_str(), "wb");
        if (!p->file) p->error = std::string("cannot write the download: ") + std::strerror(errno);
        return p;
    }

    bool Write(std::span<const uint8_t> piece) {
        if (!file) return false;
        if (std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) {
            error = std::string("cannot write the download: ") + std::strerror(errno);
            return false;
        }
        hash.Update(piece);
        return true;
    }

    // The whole body is in: flushed and closed, ready to be checked and moved.
    Status Close() {
        if (!file) return Fail(error.empty() ? "cannot write the download" : error);
        bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        if (!ok) return Fail(std::string("cannot write the download: ") + std::strerror(errno));
        return Ok();
    }

    void Discard() {
        if (file) std::fclose(file);
        file = nullptr;
        std::error_code ec;
        if (!temp.empty()) fs::remove(temp, ec);
        temp.clear();
    }
};

}  // namespace

struct ArchiveLoad::State {
    std::string address;
    Hash128 hash;
    HttpRequest request;
    std::shared_ptr<PackageFile> download;
    bool done = false;
    LoadedArchive loaded;
    std::string error;  // empty once loaded

    // A load nobody waits for any more (its routine ended) stops its download; the part written
    // goes with it.
    ~State() {
        if (!done) request.Cancel();
    }

    // The downloaded file: checked against the manifest's hash, moved into the cache, opened.
    Status Finish() {
        if (auto closed = download->Close(); !closed.ok()) return closed;
        if (hash.IsValid() && download->hash.Digest() != hash)
            return Fail("the package does not match its manifest hash");
        fs::path file = download->temp;
        auto kept = CacheFile(address, hash);
        if (kept) {
            std::error_code ec;
            fs::create_directories(kept->parent_path(), ec);
            // A copy that cannot be kept only costs a download next time: it opens from where it is.
            if (!ec && ::rename(download->temp.c_str(), kept->c_str()) == 0) {
                file = *kept;
                download->temp.clear();
            }
        }
        auto archive = Archive::OpenFile(file);
        if (!archive.ok()) {
            std::error_code ec;
            if (file != download->temp) fs::remove(file, ec);  // a kept copy that does not open is no copy
            return Fail(archive.error());
        }
        loaded.archive = archive.value();
        return Ok();  // an uncached download's file goes with `download`; the open archive keeps it readable
    }
};

bool ArchiveLoad::Ready() const {
    if (!state_) return true;
    auto& s = *state_;
    if (s.done) return true;
    if (!s.request.Ready()) return false;
    s.done = true;
    try {
        HttpResponse response = s.request.Result();
        Status finished = !response.ok() ? Status(Fail(s.download->error.empty() ? response.error() : s.download->error))
                                         : s.Finish();
        if (!finished.ok()) s.error = finished.error();
    } catch (const std::exception& e) {
        // Whatever the package does to us ends as a failed load, never as an exception in a frame.
        s.loaded.archive.reset();
        s.error = std::string("the package cannot be opened: ") + e.what();
    }
    s.download.reset();
    return true;
}

HttpProgress ArchiveLoad::Progress() const {
    return state_ ? state_->request.Progress() : HttpProgress{};
}

ArchiveLoadResult ArchiveLoad::Result() const {
    if (!state_) return Fail("no load");
    if (!state_->done) return Fail("not finished");
    if (!state_->error.empty()) return Fail(state_->error);
    return state_->loaded;
}

bool ArchiveCache::ready() {
    std::error_code ec;
    fs::path folder = Folder();
    if (folder.empty()) return false;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

void ArchiveCache::SetFolder(fs::path folder) { FolderOverride() = std::move(folder); }

fs::path ArchiveCache::Folder() {
    if (FolderOverride()) return *FolderOverride();
    try {
        return Device::Storage().DataFolder() / ".archive-cache";
    } catch (const std::logic_error&) {
        return {};  // no device yet: the cache is not ready
    }
}

ArchiveLoad ArchiveCache::LoadFromCacheOrDownload(const std::string& address, const Hash128& hash) {
    auto state = std::make_shared<ArchiveLoad::State>();
    state->address = address;
    state->hash = hash;
    if (auto file = CacheFile(address, hash); file && fs::exists(*file)) {
        if (auto archive = Archive::OpenFile(*file); archive.ok()) {
            state->loaded.archive = archive.value();
            state->loaded.fromCache = true;
            state->done = true;
            return ArchiveLoad(state);
        }
        std::error_code ec;
        fs::remove(*file, ec);  // a damaged copy is replaced by a fresh download
    }
    if (!ready()) {
        state->error = "the archive cache has no folder";
        state->done = true;
        return ArchiveLoad(state);
    }
    state->download = PackageFile::Create();
    state->request = Device::Http().Download(
        address, {}, [download = state->download](std::span<const uint8_t> piece) { return download->Write(piece); },
        PackageDownloadOptions());
    return ArchiveLoad(state);
}

bool ArchiveCache::IsVersionCached(const std::string& address, const Hash128& hash) {
    auto file = CacheFile(address, hash);
    std::error_code ec;
    return file && fs::exists(*file, ec);
}

int ArchiveCache::CachedVersionCount() {
    std::error_code ec;
    int count = 0;
    fs::path folder = Folder();
    if (folder.empty() || !fs::is_directory(folder, ec)) return 0;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename().string().size() == 32) ++count;
    return count;
}

bool ArchiveCache::ClearCache() {
    fs::path folder = Folder();
    if (folder.empty()) return false;
    std::error_code ec;
    fs::remove_all(folder, ec);
    return !ec;
}

}  // namespace engine
