/*
 * Brings a facepaint package from a folder address to a loaded archive and puts its splash picture
 * on screen. The two routines run in a fixed order, because the package's hash comes from the
 * manifest that Initialize asks for. The archive lands in asset_bundle, and only then does control
 * pass to the subclass through LoadSplashImage or OnPackageReloaded. PutSplash reads that archive,
 * so it has nothing to show before then.
 */
#include "module/facepaint/ContentDownload.h"

#include "engine/assets/ArchiveCache.h"
#include "engine/assets/BundleManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "module/common/AddressForLog.h"

namespace qorvote {

void ContentDownload::StartAssetBundleRoutine() {
    if (!assetDownloadURL.empty()) {
        StartRoutine(AssetBundleRoutine());
    } else {
        engine::Log("facepaint_url is not set");
        ReportMissingContent();
    }
}

engine::Routine ContentDownload::AssetBundleRoutine() {
    co_await Initialize();
    co_await DownloadAssetBundle();
}

engine::Routine ContentDownload::Initialize() {
    engine::Log("Initializing.....");
    engine::BundleManager::SetSourceAssetBundleURL(assetDownloadURL);
    // With no operation there is nothing to await, and the manifest check in DownloadAssetBundle
    // decides how the road goes on.
    if (auto operation = engine::BundleManager::Initialize()) co_await *operation;
}

engine::Routine ContentDownload::DownloadAssetBundle() {
    engine::Log("Downloading......");
    // Comes before the package address is built, so an override can still change assetDownloadURL
    // for this download.
    BeforePackageDownload();
    const engine::ArchiveManifest* manifest = engine::BundleManager::AssetBundleManifestObject();
    if (!manifest) {
        engine::Log("Manifest Error");
        ReportMissingContent();
        co_return;
    }
    while (!engine::ArchiveCache::ready()) co_await engine::NextFrame{};
    engine::Hash128 hash = manifest->GetAssetBundleHash(assetBundleName);
    // Joined as plain text, so assetDownloadURL must end in a slash: "folder/" gives
    // "folder/Android/facepaintbundle" with the default bundle name.
    const std::string packageURL = assetDownloadURL + "Android" + "/" + assetBundleName;
    // Kept in a member so that PackageProgress() can be asked during the wait. The flag goes up
    // before the routine suspends and down as soon as it resumes, before the handle is cleared.
    packageLoad_ = engine::ArchiveCache::LoadFromCacheOrDownload(packageURL, hash);
    downloading_ = true;
    auto download = co_await packageLoad_;
    downloading_ = false;
    packageLoad_ = {};
    if (download.ok()) {
        // Must be set before the hooks below, since PutSplash loads from it. A failed download
        // skips this line and leaves an earlier package in place.
        asset_bundle = download->archive;
        if (reloadedAssets) {
            engine::Log("reloadingAssets");
            OnPackageReloaded();
        } else {
            LoadSplashImage();
        }
    } else {
        engine::Log("Error: " + download.error() + " (" + AddressForLog(packageURL) + ")");
        ReportError();
    }
}

std::optional<engine::HttpProgress> ContentDownload::PackageProgress() const {
    if (!downloading_) return std::nullopt;
    return packageLoad_.Progress();
}

bool ContentDownload::PutSplash(const std::string& picture, bool sceneReady) {
    // Replaced before the checks: when only sceneReady is false, the method returns false but
    // _splash still holds the new picture.
    _splash = asset_bundle ? asset_bundle->LoadSprite(picture) : nullptr;
    if (!_splash || !sceneReady) {
        // Which of the two it was, since "ReportError" alone does not say.
        if (!_splash)
            engine::Log("The package has no readable splash picture " + picture);
        else
            engine::Log("The splash scene is no longer open for " + picture);
        engine::Log("ReportError");
        ReportMissingContent();
        return false;
    }
    // A scene without this object, or an object without an Image, still counts as success; the
    // picture is then only in _splash.
    if (auto* splashImage = engine::GameObject::Find("SplashImage"))
        if (auto* image = splashImage->GetComponent<engine::Image>()) {
            image->sprite = _splash;
            image->color = engine::Color::White();  // the scene darkens it while there is no picture
        }
    return true;
}

// A missing panel, or one without a canvas group, is skipped silently.
void ContentDownload::ShowWarningPanel() {
    if (!WarningPanel) return;
    if (auto* group = WarningPanel->GetComponent<engine::CanvasGroup>()) group->SetShown(true);
}

void ContentDownload::SetTeamID(const std::string& id) {
    engine::Log("Setting Team ID: " + id);
    teamID = id;
}

}  // namespace qorvote
