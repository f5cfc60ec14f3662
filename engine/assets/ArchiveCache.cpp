#include "engine/assets/ArchiveCache.h"

#include <optional>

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

struct ArchiveLoad::State {
    std::string address;
    Hash128 hash;
    HttpRequest request;
    bool done = false;
    ArchiveLoadResult result;

    void Finish(std::vector<uint8_t> bytes) {
        std::string error;
        auto archive = Archive::OpenBytes(bytes, &error);
        if (!archive) {
            result.error = error;
        } else {
            result.archive = archive;
            if (auto file = CacheFile(address, hash)) {
                std::error_code ec;
                fs::create_directories(file->parent_path(), ec);
                // A copy that cannot be written only costs a download next time.
                (void)Storage::WriteFileAtomically(*file, bytes);
            }
        }
        done = true;
    }
};

bool ArchiveLoad::Ready() const {
    if (!state_) return true;
    auto& s = *state_;
    if (s.done) return true;
    if (!s.request.Ready()) return false;
    HttpResponse response = s.request.Result();
    if (!response.ok()) {
        s.result.error = response.error();
        s.done = true;
    } else {
        auto bytes = response.bytes();
        s.Finish(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    return true;
}

ArchiveLoadResult ArchiveLoad::Result() const {
    if (!state_) return ArchiveLoadResult{"no load", nullptr, false};
    return state_->result;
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
        std::string error;
        if (auto archive = Archive::OpenFile(*file, &error)) {
            state->result.archive = archive;
            state->result.fromCache = true;
            state->done = true;
            return ArchiveLoad(state);
        }
        std::error_code ec;
        fs::remove(*file, ec);  // a damaged copy is replaced by a fresh download
    }
    state->request = http::GetBytes(address);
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
