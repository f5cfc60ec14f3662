#include "scenes/CommonScenes.h"

#include "module/common/SceneIndices.h"
#include "module/dispatch/PelloraCommonSceneDispatcher.h"
#include "scenes/Scenes.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

namespace box {
constexpr Box CameraText{{0.08f, 0.35f}, {0.92f, 0.65f}};
}

void BuildCommonDispatcherScene() {
    using engine::GameObject;
    auto& canvas = Canvas();

    // Full screen, hidden until the dispatcher shows it.
    WarningPanel warning = BuildWarningPanel(canvas, kCommonDispatcherSceneLabel);
    // The camera-permission screen, inactive until the dispatcher opens it.
    auto& errorScreen = Picture(canvas, "ErrorScreen", Box::Full(), {.color = engine::Color(0.08f, 0.08f, 0.1f, 0.92f), .catchesTouches = true});
    auto& cameraLabel = Label(errorScreen.gameObject(), "errorTextCameraScreen", box::CameraText, kCommonCameraScreenLabel);
    errorScreen.gameObject().SetActive(false);

    auto& dispatcher = GameObject::Create("SceneDispatcher").AddComponent<PelloraCommon::SceneDispatcher>();
    dispatcher.WarningPanel = &warning.group;
    dispatcher.errorText = &warning.label;
    dispatcher.errorScreen = &errorScreen.gameObject();
    dispatcher.errorTextCameraScreen = &cameraLabel;
    warning.back.button.onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddCommonDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::Dispatcher, "CommonDispatcher", BuildCommonDispatcherScene);
}

void AddCommonScenes(engine::SceneRegistry& registry) {
    AddScenes(registry);
    AddCommonDispatcherScene(registry);  // replaces the module's own dispatcher scene
}

}  // namespace qorvote::scenes
