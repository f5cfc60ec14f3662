#include "scenes/DispatcherScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"
#include "module/dispatch/SceneDispatcher.h"

namespace qorvote::scenes {

void BuildDispatcherScene() {
    using engine::GameObject;

    auto& canvas = GameObject::Create("Canvas");

    // Hidden until the dispatcher shows it; nothing hides it again.
    auto& panelObject = GameObject::Create("WarningPanel", &canvas);
    auto& panel = panelObject.AddComponent<engine::CanvasGroup>();
    panel.SetAlpha(0.0f);
    panel.SetInteractable(false);
    panel.SetBlocksRaycasts(false);

    auto& labelObject = GameObject::Create("errorText", &panelObject);
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetText(kDispatcherSceneLabel);

    auto& backObject = GameObject::Create("BackButton", &panelObject);
    auto& back = backObject.AddComponent<engine::Button>();
    auto& backLabel = GameObject::Create("Text", &backObject).AddComponent<engine::Text>();
    backLabel.SetText("Back");

    auto& dialog = GameObject::Create("Dialog", &canvas);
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
