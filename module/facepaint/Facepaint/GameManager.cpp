#include "module/facepaint/Facepaint/GameManager.h"

#include <cmath>

#include "engine/assets/ArchiveCache.h"
#include "engine/assets/BundleManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/config/PrefKeys.h"
#include "module/facepaint/AspectRatio.h"

namespace qorvote::Facepaint {

namespace {
void SetLabel(const engine::Ref<engine::GameObject>& go, const std::string& text) {
    if (!go) return;
    if (auto* label = go->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}
}  // namespace

void GameManager::Awake() {
    engine::Vec2 ratio = AspectRatio::GetAspectRatio(engine::Screen::width(), engine::Screen::height());
    aspectRatio = std::to_string(static_cast<long long>(std::trunc(ratio.x))) + ":" +
                  std::to_string(static_cast<long long>(std::trunc(ratio.y)));
    engine::Log(aspectRatio);
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(gameObject());
        WarningPanel = engine::GameObject::Find("WarningPanel");
        AlertText = engine::GameObject::Find("AlertText");
        SetLabel(AlertText, "LOADING..");
        LoadAssetBundleURL();
    } else {
        engine::Destroy(gameObject());
    }
}

void GameManager::OnDestroy() { engine::Log("Game Manager Destoryed............"); }

void GameManager::LoadAssetBundleURL() {
    assetDownloadURL = prefs::Get(prefs::FacepaintUrl);
    if (!assetDownloadURL.empty()) {
        StartRoutine(AssetBundleRoutine());
    } else {
        engine::Log("facepaint_url is not set");
        ShowWarningPanel();
        ReportError();
    }
}

engine::Routine GameManager::AssetBundleRoutine() {
    co_await Initialize();
    co_await DownloadAssetBundle();
}

engine::Routine GameManager::Initialize() {
    engine::Log("Initializing.....");
    engine::BundleManager::SetSourceAssetBundleURL(assetDownloadURL);
    if (auto operation = engine::BundleManager::Initialize()) co_await *operation;
}

engine::Routine GameManager::DownloadAssetBundle() {
    engine::Log("Downloading......");
    const engine::ArchiveManifest* manifest = engine::BundleManager::AssetBundleManifestObject();
    if (!manifest) {
        engine::Log("Manifest Error");
        ShowWarningPanel();
        ReportError();
        co_return;
    }
    while (!engine::ArchiveCache::ready()) co_await engine::NextFrame{};
    engine::Hash128 hash = manifest->GetAssetBundleHash(assetBundleName);
    engine::ArchiveLoadResult download = co_await engine::ArchiveCache::LoadFromCacheOrDownload(
        assetDownloadURL + "Android" + "/" + assetBundleName, hash);
    if (download.error.empty()) {
        asset_bundle = download.archive;
        if (reloadedAssets)
            engine::Log("reloadingAssets");
        else
            LoadSplashImage();
    } else {
        engine::Log("Error: " + download.error);
        ReportError();
    }
}

GameManager::SplashChoice GameManager::SplashFor(const std::string& ratioText) {
    for (const char* mobile : {"2:3", "10:16", "9:16", "3:5", "5:8"})
        if (ratioText == mobile) return {"assets/images/splash/mobile_splash.png", "Loading Mobilesplash"};
    if (ratioText == "3:4") return {"assets/images/splash/tablet_splash.png", "Loading TabletSplash"};
    return {"assets/images/splash/mobile_splash.png", "Default"};
}

void GameManager::LoadSplashImage() {
    SplashChoice choice = SplashFor(aspectRatio);
    engine::Log(choice.logLine);
    _splash = asset_bundle ? asset_bundle->LoadSprite(choice.picture) : nullptr;
    if (_splash && engine::SceneManager::GetActiveSceneIndex() == 1) {
        if (auto* splashImage = engine::GameObject::Find("SplashImage"))
            if (auto* image = splashImage->GetComponent<engine::Image>()) image->sprite = _splash;
        engine::Log("Loading Next Scene");
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneIndex() + 1);
    } else {
        engine::Log("ReportError");
        ShowWarningPanel();
        ReportError();
    }
}

void GameManager::ShowWarningPanel() {
    if (!WarningPanel) return;
    if (auto* group = WarningPanel->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
}

void GameManager::ReportError() { SetLabel(AlertText, "CHECK YOUR CONNECTION\nAND TRY AGAIN."); }

void GameManager::Back() {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    engine::Application::Quit();
}

void GameManager::SetTeamID(const std::string& id) {
    engine::Log("Setting Team ID: " + id);
    teamID = id;
}

}  // namespace qorvote::Facepaint
