#include "engine/assets/ArchiveCache.h"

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
    o.maxBodyBytes = kPackageMaxBytes;
    return o;
}

struct ArchiveLoad::State {
    std::string address;
    Hash128 hash;
    HttpRequest request;
    bool done = false;
    LoadedArchive loaded;
    std::string error;  // empty once loaded

    // The downloaded bytes: checked against the manifest's hash, opened, then kept.
    Status Finish(std::vector<uint8_t> bytes) {
        if (hash.IsValid() && Hash128::Of(bytes) != hash)
            return Fail("the package does not match its manifest hash");
        auto archive = Archive::OpenBytes(bytes);
        if (!archive.ok()) return Fail(archive.error());
        loaded.archive = archive.value();
        if (auto file = CacheFile(address, hash)) {
            std::error_code ec;
            fs::create_directories(file->parent_path(), ec);
            // A copy that cannot be written only costs a download next time.
            (void)WriteFileAtomically(*file, bytes);
        }
        return Ok();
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
        Status finished = response.ok() ? s.Finish(std::vector<uint8_t>(response.bytes().begin(), response.bytes().end()))
                                        : Status(Fail(response.error()));
        if (!finished.ok()) s.error = finished.error();
    } catch (const std::exception& e) {
        // Whatever the package does to us ends as a failed load, never as an exception in a frame.
        s.loaded.archive.reset();
        s.error = std::string("the package cannot be opened: ") + e.what();
    }
    return true;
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
    state->request = Device::Http().Get(address, {}, HttpKind::Bytes, PackageDownloadOptions());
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
