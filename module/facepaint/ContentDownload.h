#pragma once
// What both facepaint content managers (qorvote::GameManager and qorvote::Facepaint::GameManager)
// do alike: the team package road from the folder address to a loaded archive, the splash picture
// put on "SplashImage", the warning panel and the team tag. The managers differ in how they report
// (ReportError, ReportMissingContent), what a finished download leads to (LoadSplashImage,
// OnPackageReloaded) and whether the address is read again before the package download.
//
// The road: AssetBundleRoutine() runs Initialize() (the folder's manifest through the bundle
// manager) and then DownloadAssetBundle() (the package through the archive cache, which reuses
// the device's copy of the same address and hash). A missing manifest is reported with
// ReportMissingContent(), a failed package download with ReportError(); nothing retries.
#include <optional>
#include <string>

#include "engine/assets/ArchiveCache.h"

#include "engine/assets/Archive.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class GameObject;
}

namespace qorvote {

class ContentDownload : public engine::Behaviour {
public:
    std::string assetBundleName = "facepaintbundle";
    std::string assetDownloadURL;
    engine::ArchivePtr asset_bundle;
    bool reloadedAssets = false;
    std::string HashTagText;
    engine::Ref<engine::GameObject> WarningPanel;
    engine::SpritePtr _splash;
    std::string teamID;

    engine::Routine AssetBundleRoutine();
    engine::Routine Initialize();
    engine::Routine DownloadAssetBundle();
    virtual void LoadSplashImage() = 0;
    virtual void ReportError() = 0;
    void SetTeamID(const std::string& id);
    const std::string& GetTeamID() const { return teamID; }
    // How far the package download is while it runs; nullopt before it starts and once it ended.
    std::optional<engine::HttpProgress> PackageProgress() const;

protected:
    // Starts AssetBundleRoutine() on assetDownloadURL; an empty address is logged and reported.
    void StartAssetBundleRoutine();
    // Reports a road that cannot go on (no address, no manifest, no splash).
    virtual void ReportMissingContent() { ReportError(); }
    // Runs just before the package download, after the manifest is in.
    virtual void BeforePackageDownload() {}
    // A package loaded with reloadedAssets set (after "reloadingAssets" is logged).
    virtual void OnPackageReloaded() {}

    // Loads `picture` from the package into _splash and, when it loaded and `sceneReady`, puts it
    // on "SplashImage" and returns true; otherwise logs "ReportError", reports and returns false.
    bool PutSplash(const std::string& picture, bool sceneReady = true);
    // The warning panel's canvas group at alpha 1, blocking raycasts and interactable.
    void ShowWarningPanel();

private:
    engine::ArchiveLoad packageLoad_;
    bool downloading_ = false;
};

}  // namespace qorvote
