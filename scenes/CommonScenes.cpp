#include "scenes/CommonScenes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/dispatch/PelloraCommonSceneDispatcher.h"
#include "scenes/Scenes.h"

namespace qorvote::scenes {

void BuildCommonDispatcherScene() {
    using engine::GameObject;

    auto& canvas = GameObject::Create("Canvas");
    canvas.transform().Stretch();

    // Full screen. The dispatcher shows it by its alpha only, so the scene leaves it interactable:
    // the back button works once the panel is up.
    auto& panelObject = GameObject::Create("WarningPanel", &canvas);
    panelObject.transform().Stretch();
    panelObject.AddComponent<engine::Image>().color = engine::Color(0.08f, 0.08f, 0.1f, 1);
    auto& panel = panelObject.AddComponent<engine::CanvasGroup>();
    panel.SetAlpha(0.0f);
    panel.SetInteractable(true);
    panel.SetBlocksRaycasts(true);
    auto& labelObject = GameObject::Create("errorText", &panelObject);
    labelObject.transform().Stretch({0.1f, 0.4f}, {0.9f, 0.6f});
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetText(kCommonDispatcherSceneLabel);
    label.color = engine::Color::White();
    label.fontSize = 48;
    label.alignment = engine::Text::Anchor::MiddleCenter;

    auto& backObject = GameObject::Create("BackButton", &panelObject);
    auto& backRect = backObject.transform();
    backRect.anchorMin = backRect.anchorMax = backRect.pivot = {0, 1};
    backRect.sizeDelta = {240, 120};
    backRect.anchoredPosition = {32, -32};
    auto& backImage = backObject.AddComponent<engine::Image>();
    backImage.color = engine::Color(0.2f, 0.2f, 0.24f, 1);
    auto& back = backObject.AddComponent<engine::Button>();
    back.targetGraphic = &backImage;
    auto& backLabelObject = GameObject::Create("Text", &backObject);
    backLabelObject.transform().Stretch();
    auto& backLabel = backLabelObject.AddComponent<engine::Text>();
    backLabel.SetText("Back");
    backLabel.color = engine::Color::White();
    backLabel.fontSize = 40;
    backLabel.alignment = engine::Text::Anchor::MiddleCenter;
    backLabel.raycastTarget = false;

    auto& errorScreen = GameObject::Create("ErrorScreen", &canvas);
    errorScreen.transform().Stretch();
    errorScreen.AddComponent<engine::Image>().color = engine::Color(0.08f, 0.08f, 0.1f, 0.92f);
    auto& cameraLabelObject = GameObject::Create("errorTextCameraScreen", &errorScreen);
    cameraLabelObject.transform().Stretch({0.08f, 0.35f}, {0.92f, 0.65f});
    auto& cameraLabel = cameraLabelObject.AddComponent<engine::Text>();
    cameraLabel.SetText(kCommonCameraScreenLabel);
    cameraLabel.color = engine::Color::White();
    cameraLabel.fontSize = 40;
    cameraLabel.alignment = engine::Text::Anchor::MiddleCenter;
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
