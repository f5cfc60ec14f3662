#include "scenes/DispatcherScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"
#include "module/dispatch/SceneDispatcher.h"

namespace qorvote::scenes {

void BuildDispatcherScene() {
    using engine::GameObject;

    auto& canvas = GameObject::Create("Canvas");
    canvas.transform().Stretch();

    // Full screen, hidden until the dispatcher shows it; nothing hides it again.
    auto& panelObject = GameObject::Create("WarningPanel", &canvas);
    panelObject.transform().Stretch();
    panelObject.AddComponent<engine::Image>().color = engine::Color(0.08f, 0.08f, 0.1f, 1);
    auto& panel = panelObject.AddComponent<engine::CanvasGroup>();
    panel.SetAlpha(0.0f);
    panel.SetInteractable(false);
    panel.SetBlocksRaycasts(false);

    auto& labelObject = GameObject::Create("errorText", &panelObject);
    labelObject.transform().Stretch({0.1f, 0.4f}, {0.9f, 0.6f});
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetText(kDispatcherSceneLabel);
    label.color = engine::Color::White();
    label.fontSize = 48;
    label.alignment = engine::Text::Anchor::MiddleCenter;

    // Top left, as the host app's own back control.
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

    auto& dialog = GameObject::Create("Dialog", &canvas);
    dialog.transform().Stretch({0.1f, 0.3f}, {0.9f, 0.7f});
    dialog.SetActive(false);

    GameObject::Create("Config").AddComponent<Config>();

    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<SceneDispatcher>();
    dispatcher.WarningPanel = &panel;
    dispatcher.errorText = &label;
    dispatcher.BackButton = &backObject;
    dispatcher.dialog = &dialog;
    back.onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(kDispatcherSceneIndex, "Dispatcher", BuildDispatcherScene);
}

}  // namespace qorvote::scenes
