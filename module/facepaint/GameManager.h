#pragma once
// The facepaint content manager of the entry scene (build index 1). The first one made takes
// the single instance (Instance()) and is kept across scene loads together with the loaded package.
//
// The road: the blocking availability probe of "facepaint_url" (HEAD, 1200 ms) -> the folder's
// manifest through the bundle manager -> the package through the archive cache (the same folder
// and hash come from the device) -> the splash picked by the screen's aspect ratio with the stored
// splash text -> 2 seconds -> scene 2 when the storage or the camera permission is granted, or
// ShowPopUp for the consent popup. Every failure shows the warning panel with the stored error
// text; nothing retries. Back() resets the host keys, unloads the package, empties the archive
// cache and calls the host.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "module/common/PrefKeys.h"
#include "module/facepaint/ContentDownload.h"

namespace engine {
class GameObject;
}

namespace qorvote {

// The package fields, the manifest and package routines and the team tag come from
// ContentDownload, shared with the smaller Facepaint::GameManager.
class GameManager : public ContentDownload, public engine::SingleInstance<GameManager> {
public:

    engine::Ref<engine::GameObject> SplashTextObject;
    engine::Event<> ShowPopUp;
    // The error text while the texts file never stored one (the scene sets it in the user's
    // language before the manager wakes).
    std::string errorTextFallback{prefs::ErrorText.fallback};

    void Awake() override;

    bool CheckAssetsExistsAtPath(const std::string& url);
    void LoadAssetBundleURL();
    void LoadSplashImage() override;
    engine::Routine LoadNextScene();
    void HideSplashCanvas();
    void ReportError() override;
    void Back();
    void QuitUnityAndroid();

    // Leaves the feature for the host: frees unused assets, resets "facepaint_url" and
    // "scene_id", unloads `manager`'s package (when there is one) and empties the archive cache,
    // then calls the host. Back() here and the camera scene's back button both leave this way.
    static void LeaveFeature(GameManager* manager);

    // The splash picture for a screen ratio r = x / y (a path under "assets/images/splash/").
    static std::string SplashPictureFor(float r);

protected:
    // Reads "facepaint_url" into assetDownloadURL again.
    void BeforePackageDownload() override;
    void OnPackageReloaded() override;
};

}  // namespace qorvote
