#include "scenes/CommonScenes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/dispatch/PelloraCommonSceneDispatcher.h"
#include "scenes/Scenes.h"

namespace qorvote::scenes {

void BuildCommonDispatcherScene() {
    using engine::GameObject;

    auto& canvas = GameObject::Create("Canvas");

    auto& panelObject = GameObject::Create("WarningPanel", &canvas);
    auto& panel = panelObject.AddComponent<engine::CanvasGroup>();
    panel.SetAlpha(0.0f);
    panel.SetInteractable(true);
    panel.SetBlocksRaycasts(true);
    auto& label = GameObject::Create("errorText", &panelObject).AddComponent<engine::Text>();
    label.SetText(kCommonDispatcherSceneLabel);
    auto& backObject = GameObject::Create("BackButton", &panelObject);
    auto& back = backObject.AddComponent<engine::Button>();
    GameObject::Create("Text", &backObject).AddComponent<engine::Text>().SetText("Back");

    auto& errorScreen = GameObject::Create("ErrorScreen", &canvas);
    auto& cameraLabel = GameObject::Create("errorTextCameraScreen", &errorScreen).AddComponent<engine::Text>();
    cameraLabel.SetText(kCommonCameraScreenLabel);
    errorScreen.SetActive(false);

    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<PelloraCommon::SceneDispatcher>();
    dispatcher.WarningPanel = &panel;
    dispatcher.errorText = &label;
    dispatcher.errorScreen = &errorScreen;
    dispatcher.errorTextCameraScreen = &cameraLabel;
    back.onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddCommonDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(0, "CommonDispatcher", BuildCommonDispatcherScene);
}

void AddCommonScenes(engine::SceneRegistry& registry) {
    AddScenes(registry);
    AddCommonDispatcherScene(registry);  // replaces the module's own dispatcher scene
}

}  // namespace qorvote::scenes
