#include "scenes/DispatcherScene.h"

#include "engine/core/GameObject.h"
#include "module/common/SceneIndices.h"
#include "module/config/Config.h"
#include "module/dispatch/SceneDispatcher.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

namespace box {
constexpr Box Dialog{{0.1f, 0.3f}, {0.9f, 0.7f}};
}

void BuildDispatcherScene() {
    using engine::GameObject;
    auto& canvas = Canvas();

    // Full screen, hidden until the dispatcher shows it; nothing hides it again.
    WarningPanel warning = BuildWarningPanel(canvas, kDispatcherSceneLabel);
    auto& dialog = Area(canvas, "Dialog", box::Dialog);  // nothing opens it
    dialog.SetActive(false);

    GameObject::Create("Config").AddComponent<Config>();
    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<SceneDispatcher>();
    dispatcher.WarningPanel = &warning.group;
    dispatcher.errorText = &warning.label;
    dispatcher.BackButton = &warning.back.object;
    dispatcher.dialog = &dialog;
    warning.back.button.onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::Dispatcher, "Dispatcher", BuildDispatcherScene);
}

}  // namespace qorvote::scenes
