/*
 * Opens the common variant's feature scenes by polling one stored number. Start and LoadScene
 * write "scene_id"; Update reads it back every frame and passes it to dispatchSceneTo, which
 * requests a scene or shows the warning panel. The last dispatch is not remembered, so an
 * unchanged id is dispatched again at each Update. The way out stores -2, which turns the polling
 * to the loading label.
 */
#include "module/dispatch/PelloraCommonSceneDispatcher.h"

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "module/common/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"

namespace qorvote::PelloraCommon {

void SceneDispatcher::OnEnable() {
    if (prefs::Get(prefs::FromUnity) != 1) return;
    engine::Log("Returning to the dispatcher: from_unity reset");
    prefs::Set(prefs::FromUnity, -1);
}

void SceneDispatcher::Start() {
    prefs::Set(prefs::SceneId, kForcedSceneId);
    dispatchSceneTo(prefs::Get(prefs::SceneId));
}

void SceneDispatcher::Update() { dispatchSceneTo(prefs::Get(prefs::SceneId)); }

void SceneDispatcher::dispatchSceneTo(int id) {
    // A negative index means the id has no scene in the Common table. The tables differ: id 2
    // gives build index 4 here but has no scene in the Module table.
    if (int buildIndex = FeatureBuildIndex(id, Dispatchers::Common); buildIndex >= 0) {
        OnPermissionError(false);
        engine::SceneManager::LoadScene(buildIndex);
        return;
    }
    ShowWarningPanel(id == -2 ? loadingMessage : errorMessage);
}

// Opens nothing itself; the next Update picks up the stored id.
void SceneDispatcher::LoadScene(int sceneID) { prefs::Set(prefs::SceneId, sceneID); }

// The text is written in both cases, so hiding the screen also replaces what ShowWarningPanel put
// in errorText.
void SceneDispatcher::OnPermissionError(bool setActive) {
    if (errorText) errorText->SetText(cameraPermissionText);
    if (errorScreen) errorScreen->SetActive(setActive);
}

void SceneDispatcher::Back() {
    engine::Resources::UnloadUnusedAssets();
    engine::GC::Collect();
    // The host is told only after this call, so the way back relies on Quit returning.
    engine::Application::Quit();
    quitUnityToAndroid();
}

void SceneDispatcher::quitUnityToAndroid() {
    engine::Log("Quitting to the host app");
    // Stored before the scene request, so an Update that still runs here does not dispatch the old
    // feature id again.
    prefs::Set(prefs::SceneId, -2);
    engine::SceneManager::LoadScene(SceneIndex::Dispatcher);
    auto& bridge = engine::Device::Bridge();
    auto activity = bridge.New(Settings::Current().commonActivityClass);
    // A failure from here on leaves only a log line, as the id and the scene request are already
    // done.
    if (!activity.ok()) {
        engine::LogWarning("Host activity unavailable: " + activity.error());
        return;
    }
    if (auto quit = bridge.Call(activity.object(), "quitUnityActivity"); !quit.ok())
        engine::LogWarning("quitUnityActivity failed: " + quit.error());
}

void SceneDispatcher::ShowWarningPanel(const std::string& label) {
    if (errorText) errorText->SetText(label);
    // The scene starts the panel hidden with its input off, so the input comes on with it.
    if (WarningPanel) WarningPanel->SetShown(true);
}

}  // namespace qorvote::PelloraCommon
