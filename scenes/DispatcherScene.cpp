#include "scenes/DispatcherScene.h"

#include "engine/core/GameObject.h"
#include "module/config/Config.h"
#include "module/dispatch/SceneDispatcher.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

void BuildDispatcherScene() {
    using engine::GameObject;

    auto& canvas = GameObject::Create("Canvas");
    canvas.transform().Stretch();

    // Full screen, hidden until the dispatcher shows it; nothing hides it again.
    WarningPanel warning = BuildWarningPanel(canvas, kDispatcherSceneLabel, false);

    auto& dialog = GameObject::Create("Dialog", &canvas);
    dialog.transform().Stretch({0.1f, 0.3f}, {0.9f, 0.7f});
    dialog.SetActive(false);

    GameObject::Create("Config").AddComponent<Config>();

    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<SceneDispatcher>();
    dispatcher.WarningPanel = warning.group;
    dispatcher.errorText = warning.label;
    dispatcher.BackButton = warning.backObject;
    dispatcher.dialog = &dialog;
    warning.back->onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(kDispatcherSceneIndex, "Dispatcher", BuildDispatcherScene);
}

}  // namespace qorvote::scenes
