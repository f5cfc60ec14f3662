/*
 * Downloads the manifest archive of a content folder and keeps it on one shared manager object.
 * SetSourceAssetBundleURL() has to come before Initialize(), which returns no operation while the
 * base address is empty. The operation does its work by being polled: the Ready() call that first
 * finds the request finished also parses the answer and stores it in the manager. Operation and
 * manager share one State, and pending_ names the newest, so an older download cannot overwrite a
 * later one.
 */
#include "engine/assets/BundleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

namespace {
// The handle holds no object alive: once the manager is destroyed it yields null, and the next
// Get() builds a fresh one.
Ref<BundleManager>& Current() {
    static Ref<BundleManager> manager;
    return manager;
}
}  // namespace

namespace {
// The manifest in a downloaded answer. Whatever goes wrong (an exception included) is a manifest
// that did not load, which the caller shows as such.
Result<ArchiveManifest> Read(const HttpResponse& response) try {
    if (!response.ok()) return Fail(response.error());
    auto bytes = response.bytes();
    auto archive = Archive::OpenBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!archive.ok()) return Fail(archive.error());
    return ArchiveManifest::FromArchive(*archive.value());
} catch (const std::exception& e) {
    return Fail(std::string("manifest unreadable: ") + e.what());
}
}  // namespace

struct BundleManager::ManifestLoad::State {
    Ref<BundleManager> owner;
    HttpRequest request;
    bool done = false;
    bool loaded = false;
};

bool BundleManager::ManifestLoad::Ready() const {
    auto& s = *state_;
    if (s.done) return true;
    if (!s.request.Ready()) return false;
    // Set before the stale check, so an outdated operation ends its wait too, with loaded still
    // false and the manager untouched.
    s.done = true;
    BundleManager* owner = s.owner.get();
    // A manager that went away, or a newer Initialize(), makes this answer stale.
    if (!owner || owner->pending_ != state_) return true;
    owner->pending_.reset();
    auto manifest = Read(s.request.Result());
    if (manifest.ok()) {
        owner->manifest = std::move(manifest).value();
        s.loaded = true;
        owner->lastError.clear();
    } else {
        owner->lastError = manifest.error();
    }
    return true;
}

bool BundleManager::ManifestLoad::Result() const { return state_->loaded; }

BundleManager* BundleManager::Existing() { return Current().get(); }

BundleManager& BundleManager::Get() {
    if (auto* m = Current().get()) return *m;
    auto& go = GameObject::Create(kObjectName);
    DontDestroyOnLoad(go);
    auto& m = go.AddComponent<BundleManager>();
    Current() = Ref<BundleManager>(&m);
    return m;
}

void BundleManager::SetSourceAssetBundleURL(const std::string& folder) {
    // The parts are joined as they stand, so folder needs its own trailing slash: "content/" gives
    // "content/Android/", and Initialize() then asks for "content/Android/Android".
    Get().baseDownloadingURL = folder + PlatformName() + "/";
}

std::string BundleManager::BaseDownloadingURL() {
    auto* m = Existing();
    return m ? m->baseDownloadingURL : std::string();
}

std::optional<BundleManager::ManifestLoad> BundleManager::Initialize() {
    auto& m = Get();
    if (m.baseDownloadingURL.empty()) return std::nullopt;
    m.manifest.reset();
    auto state = std::make_shared<ManifestLoad::State>();
    state->owner = Ref<BundleManager>(&m);
    state->request = http::GetBytes(m.baseDownloadingURL + PlatformName(), {{"Cache-Control", "no-cache"}});
    // From here an earlier operation no longer matches pending_, and its answer is dropped.
    m.pending_ = state;
    return ManifestLoad(state);
}

const ArchiveManifest* BundleManager::AssetBundleManifestObject() {
    auto* m = Existing();
    return m && m->manifest ? &*m->manifest : nullptr;
}

}  // namespace engine
