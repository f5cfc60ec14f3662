#include "engine/core/Asset.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Asset>> assets;
    int collects = 0;
};
Registry& Get() {
    static Registry r;
    return r;
}
}  // namespace

void Assets::RegisterAsset(std::shared_ptr<Asset> asset) {
    if (!asset) return;
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    r.assets.push_back(std::move(asset));
}

int Assets::LoadedCount() {
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.assets.size());
}

int Assets::UnloadUnused() {
    auto& r = Get();
    int total = 0;
    // Freeing an asset can leave what only it held unused (a sprite's texture), so go on until a
    // pass frees nothing.
    for (;;) {
        std::vector<std::shared_ptr<Asset>> freed;
        {
            std::lock_guard lock(r.mutex);
            auto it = std::stable_partition(r.assets.begin(), r.assets.end(),
                                            [](const std::shared_ptr<Asset>& a) { return a.use_count() > 1; });
            freed.assign(std::make_move_iterator(it), std::make_move_iterator(r.assets.end()));
            r.assets.erase(it, r.assets.end());
        }
        if (freed.empty()) return total;
        total += static_cast<int>(freed.size());
    }  // each pass's assets are destroyed at its end, outside the lock
}

void Assets::Clear() {
    auto& r = Get();
    std::vector<std::shared_ptr<Asset>> all;
    {
        std::lock_guard lock(r.mutex);
        all.swap(r.assets);
    }
}

int Resources::UnloadUnusedAssets() { return Assets::UnloadUnused(); }

void GC::Collect() {
    {
        auto& r = Get();
        std::lock_guard lock(r.mutex);
        ++r.collects;
    }
    Assets::UnloadUnused();
}

int GC::CollectCount() {
    auto& r = Get();
    std::lock_guard lock(r.mutex);
    return r.collects;
}

}  // namespace engine
