/*
 * Checks that the chosen team's content address answers, then has the ContentDownload routines
 * load the package and shows a splash picked by screen shape. After a two-second wait it opens the
 * camera scene or raises the permission pop-up. The claimed instance survives scene changes, so
 * scene objects are looked up again at several steps. LeaveFeature undoes the state: preferences,
 * package and cache.
 */
#include "module/facepaint/GameManager.h"

#include <charconv>

#include "engine/assets/ArchiveCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Http.h"
#include "engine/ui/Text.h"
#include "module/common/HostActivity.h"
#include "module/common/PrefKeys.h"
#include "module/common/AddressForLog.h"
#include "module/common/AspectRatio.h"
#include "module/common/SceneIndices.h"
#include "module/facepaint/LoadAssetBundle.h"

namespace qorvote {

namespace {

// The probe blocks inside Awake, so this bounds how long a silent host can hold up the scene
// start: 1.2 seconds.
constexpr long kProbeTimeoutMs = 1200;
const std::string kSplashFolder = "assets/images/splash/";

// to_chars writes the shortest text that reads back as the same float, so 0.5625 gives "0.5625".
// It adds no terminating zero, hence the string built from the range.
std::string FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

void GameManager::Awake() {
    if (ClaimInstance()) {
        engine::DontDestroyOnLoad(gameObject());
        if (CheckAssetsExistsAtPath(prefs::Get(prefs::FacepaintUrl)))
            LoadAssetBundleURL();
        else
            ReportError();
    } else {
        engine::Log("GameManager destroyed!!");
        engine::Destroy(gameObject());
        // The newcomer's own start ends with its object at the end of this frame.
        LoadAssetBundleURL();
    }
    WarningPanel = engine::GameObject::Find("WarningPanel");
}

// Asks for the headers only, so the package itself is not fetched here. An error answer or a
// timeout both count as missing.
bool GameManager::CheckAssetsExistsAtPath(const std::string& url) {
    engine::HttpResponse answer = engine::http::HeadBlocking(url, kProbeTimeoutMs);
    if (!answer.ok()) {
        engine::Log(AddressForLog(url) + " doesn't exist: " + answer.error());
        return false;
    }
    return true;
}

void GameManager::LoadAssetBundleURL() {
    WarningPanel = engine::GameObject::FindWithTag("warning");
    SplashTextObject = engine::GameObject::FindWithTag("splash");
    assetDownloadURL = prefs::Get(prefs::FacepaintUrl);
    engine::Log(AddressForLog(assetDownloadURL));
    StartAssetBundleRoutine();
}

// Reads the preference again, so an address stored since LoadAssetBundleURL ran is the one used.
void GameManager::BeforePackageDownload() { assetDownloadURL = prefs::Get(prefs::FacepaintUrl); }

// The routine is started on the catalogue, not on this manager. Without a catalogue there is
// nothing to refresh.
void GameManager::OnPackageReloaded() {
    if (auto* catalogue = LoadAssetBundle::Instance())
        catalogue->StartRoutine(catalogue->LoadAssetsFromBundle(asset_bundle));
}

// The limits rise and the first match wins, so their order matters. A 1080 by 2400 screen gives
// 0.45 and the first picture; 9:16 is exactly 0.5625 and still falls in the second; 10:16 gives
// 0.625 and the last.
std::string GameManager::SplashPictureFor(float r) {
    if (r <= 0.5f) return "splash_iphonex.jpg";
    if (r <= 0.5625f) return "splash_iOS_standard.jpg";
    if (r <= 0.6f) return "splash_tab.jpg";
    return "splash_android_standard.jpg";
}

void GameManager::LoadSplashImage() {
    engine::Vec2 ratio = AspectRatio::GetAspectRatio(engine::Screen::width(), engine::Screen::height());
    float r = ratio.x / ratio.y;
    engine::Log(FloatText(r));
    if (!PutSplash(kSplashFolder + SplashPictureFor(r))) return;
    WarningPanel = engine::GameObject::FindWithTag("warning");
    SplashTextObject = engine::GameObject::FindWithTag("splash");
    if (SplashTextObject)
        if (auto* label = SplashTextObject->GetComponentInChildren<engine::Text>(true))
            label->SetText(prefs::Get(prefs::SplashText));
    StartRoutine(LoadNextScene());
}

// The wait keeps the splash visible for two seconds before it is hidden.
engine::Routine GameManager::LoadNextScene() {
    engine::Log("Loading Next Scene");
    co_await engine::Seconds{2};
    engine::Log("Finding splash object");
    if (auto* splashImage = engine::GameObject::Find("SplashImage")) splashImage->SetActive(false);
    engine::Log("Finding warning panel");
    if (WarningPanel) WarningPanel->SetActive(false);
    engine::Log("Before Config.Instance.ConfigModel.facepaint.showPopUpAlways");
    auto answers = engine::Device::Permissions().Check(
        std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.CAMERA"});
    // The answers follow the order of the request: storage, then camera. Either grant opens the
    // camera scene; with neither, the pop-up is raised and the scene stays.
    if (answers[0] == engine::PermissionState::Granted || answers[1] == engine::PermissionState::Granted) {
        HideSplashCanvas();
    } else {
        engine::Log("Showing PopUp");
        ShowPopUp.Raise();
    }
}

void GameManager::HideSplashCanvas() {
    engine::Log("Loading next scene since all permission are given");
    engine::SceneManager::LoadScene(SceneIndex::FacepaintCamera);
}

// Does nothing while no panel is known. The message is read under the shared key's name, but with
// this manager's own fallback text.
void GameManager::ReportError() {
    if (!WarningPanel) return;
    ShowWarningPanel();
    if (auto* label = WarningPanel->GetComponentInChildren<engine::Text>(true))
        label->SetText(prefs::Get(prefs::StringKey{prefs::ErrorText.name, errorTextFallback}));
}

void GameManager::Back() { LeaveFeature(this); }

// Static, so a caller can leave even when no manager exists: the preferences are reset and the
// host is told to quit either way. The package is unloaded before its pointer is dropped, and the
// cache is cleared only when a package was held.
void GameManager::LeaveFeature(GameManager* manager) {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    prefs::Set(prefs::FacepaintUrl, "");
    prefs::Set(prefs::SceneId, -1);
    if (manager && manager->asset_bundle) {
        manager->asset_bundle->Unload(true);
        manager->asset_bundle.reset();
        engine::ArchiveCache::ClearCache();
    }
    HostActivity::QuitUnityAndroid();
}

void GameManager::QuitUnityAndroid() { HostActivity::QuitUnityAndroid(); }

}  // namespace qorvote
