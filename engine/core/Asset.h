#pragma once
// Assets (textures and the like) are shared by whoever uses them; the asset registry also keeps
// every registered asset until UnloadUnusedAssets() finds that nothing else holds it.
//
//   auto tex = engine::Assets::Register(std::make_shared<engine::Texture>(...));
//   tex.reset();                                  // the registry still holds it
//   engine::Resources::UnloadUnusedAssets();      // now it is freed
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    std::string name;
};

class Assets {
public:
    template <class T>
    static std::shared_ptr<T> Register(std::shared_ptr<T> asset) {
        RegisterAsset(asset);
        return asset;
    }
    static void RegisterAsset(std::shared_ptr<Asset> asset);
    static int LoadedCount();
    // Frees every registered asset that nothing but the registry holds; returns how many.
    static int UnloadUnused();
    static void Clear();
};

namespace Resources {
// The behaviours' "unload unused assets": frees assets nothing references.
int UnloadUnusedAssets();
}  // namespace Resources

namespace GC {
// A forced collection; the engine has no garbage collector, so this counts the request and
// releases what the asset registry can free.
void Collect();
int CollectCount();
}  // namespace GC

}  // namespace engine
