#pragma once
// The facepaint content manager of the entry scene (build index 1). The first one made takes
// `instance` and is kept across scene loads together with the loaded package.
//
// The road: the blocking availability probe of "facepaint_url" (HEAD, 1200 ms) -> the folder's
// manifest through the bundle manager -> the package through the archive cache (the same folder
// and hash come from the device) -> the splash picked by the screen's aspect ratio with the stored
// splash text -> 2 seconds -> scene 2 when the storage or the camera permission is granted, or
// ShowPopUp for the consent popup. Every failure shows the warning panel with the stored error
// text; nothing retries. Back() resets the host keys, unloads the package, empties the archive
// cache and calls the host.
#include <string>

#include "engine/assets/Archive.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class GameObject;
}

namespace qorvote {

class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> instance;

    std::string assetBundleName = "facepaintbundle";
    std::string assetDownloadURL;
    engine::ArchivePtr asset_bundle;
    bool reloadedAssets = false;
    std::string HashTagText;
    engine::Ref<engine::GameObject> WarningPanel;
    engine::Ref<engine::GameObject> SplashTextObject;
    engine::SpritePtr _splash;
    std::string teamID;
    engine::Event<> ShowPopUp;

    void Awake() override;

    bool CheckAssetsExistsAtPath(const std::string& url);
    void LoadAssetBundleURL();
    engine::Routine AssetBundleRoutine();
    engine::Routine Initialize();
    engine::Routine DownloadAssetBundle();
    void LoadSplashImage();
    engine::Routine LoadNextScene();
    void HideSplashCanvas();
    void ReportError();
    void Back();
    void QuitUnityAndroid();
    void SetTeamID(const std::string& id);
    const std::string& GetTeamID() const { return teamID; }

    // The splash picture for a screen ratio r = x / y (a path under "assets/images/splash/").
    static std::string SplashPictureFor(float r);
};

}  // namespace qorvote
