/*
 * Starts the package download as soon as its scene wakes, and moves to the next scene once the
 * splash is up. The surviving instance is kept across scenes, while a second one destroys itself
 * without loading. The routines started here belong to ContentDownload, and the overrides supply
 * the splash step and the error label.
 */
#include "module/facepaint/Facepaint/GameManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "module/common/Labels.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"
#include "module/common/AspectRatio.h"

namespace qorvote::Facepaint {

void GameManager::Awake() {
    engine::Vec2 ratio = AspectRatio::GetAspectRatio(engine::Screen::width(), engine::Screen::height());
    // The parts are cut to whole numbers because SplashFor compares exact text: 9 and 16 must give
    // "9:16", while std::to_string on a float would give "9.000000".
    aspectRatio = std::to_string(static_cast<long long>(std::trunc(ratio.x))) + ":" +
                  std::to_string(static_cast<long long>(std::trunc(ratio.y)));
    engine::Log(aspectRatio);
    if (ClaimInstance()) {
        engine::DontDestroyOnLoad(gameObject());
        // The panel and label are looked up before loading starts, so an error reported by the
        // load has them at hand.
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
    StartAssetBundleRoutine();
}

// A ratio outside both lists, such as "1:2", gets the mobile picture too; only the log line
// differs.
GameManager::SplashChoice GameManager::SplashFor(const std::string& ratioText) {
    for (const char* mobile : {"2:3", "10:16", "9:16", "3:5", "5:8"})
        if (ratioText == mobile) return {"assets/images/splash/mobile_splash.png", "Loading Mobilesplash"};
    if (ratioText == "3:4") return {"assets/images/splash/tablet_splash.png", "Loading TabletSplash"};
    return {"assets/images/splash/mobile_splash.png", "Default"};
}

void GameManager::LoadSplashImage() {
    SplashChoice choice = SplashFor(aspectRatio);
    engine::Log(choice.logLine);
    // Without a splash the scene stays where it is.
    if (!PutSplash(choice.picture, engine::SceneManager::GetActiveSceneIndex() == SceneIndex::FacepaintEntry)) return;
    engine::Log("Loading Next Scene");
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveSceneIndex() + 1);
}

void GameManager::ReportMissingContent() {
    ShowWarningPanel();
    ReportError();
}

void GameManager::ReportError() { SetLabel(AlertText, "CHECK YOUR CONNECTION\nAND TRY AGAIN."); }

void GameManager::Back() {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    engine::Application::Quit();
}

}  // namespace qorvote::Facepaint
