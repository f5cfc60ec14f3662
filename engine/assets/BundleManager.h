#pragma once
// The bundle manager: where a content folder's archives come from and what its manifest says.
//
// Contract:
// - The manager's state lives on a behaviour of the object "AssetBundleManager", made on first use
//   and kept across scene loads; destroying that object forgets the source address and the manifest.
// - SetSourceAssetBundleURL(folder): archives then come from folder + PlatformName() + "/"
//   (PlatformName() is "Android", the platform folder of every content folder this system reads).
// - Initialize() starts a plain GET (no cache, "Cache-Control: no-cache") of the manifest archive,
//   base + PlatformName(), and returns an operation a routine can wait on; nullopt when no source
//   address is set. The operation ends when the manifest is loaded or its download or reading
//   failed; AssetBundleManifestObject() is then the manifest or nullptr. A new Initialize() drops
//   the manifest of the last one.
// - Main thread only.
//
// Usage:
//   engine::BundleManager::SetSourceAssetBundleURL(folder);
//   if (auto op = engine::BundleManager::Initialize()) co_await *op;
//   if (auto* m = engine::BundleManager::AssetBundleManifestObject())
//       hash = m->GetAssetBundleHash("facepaintbundle");
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/ArchiveManifest.h"
#include "engine/core/Behaviour.h"
#include "engine/device/Http.h"

namespace engine {

class BundleManager : public Behaviour {
public:
    static constexpr const char* kObjectName = "AssetBundleManager";

    class ManifestLoad {
    public:
        struct State;
        explicit ManifestLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}
        bool Ready() const;
        // true when the manifest loaded.
        bool Result() const;

    private:
        std::shared_ptr<State> state_;
    };

    static std::string PlatformName() { return "Android"; }
    static void SetSourceAssetBundleURL(const std::string& folder);
    static std::string BaseDownloadingURL();
    static std::optional<ManifestLoad> Initialize();
    static const ArchiveManifest* AssetBundleManifestObject();
    // The manager of the live "AssetBundleManager" object, made if there is none.
    static BundleManager& Get();
    static BundleManager* Existing();

    std::string baseDownloadingURL;
    std::optional<ArchiveManifest> manifest;
    std::string lastError;  // why the last manifest did not load

private:
    std::shared_ptr<ManifestLoad::State> pending_;
};

}  // namespace engine
