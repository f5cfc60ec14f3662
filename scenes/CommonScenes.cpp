#include "scenes/CommonScenes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/common/SceneIndices.h"
#include "module/dispatch/PelloraCommonSceneDispatcher.h"
#include "scenes/Scenes.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

void BuildCommonDispatcherScene() {
    using engine::GameObject;

    auto& canvas = GameObject::Create("Canvas");
    canvas.transform().Stretch();

    // Full screen. The dispatcher shows it by its alpha only, so the scene leaves it interactable:
    // the back button works once the panel is up.
    WarningPanel warning = BuildWarningPanel(canvas, kCommonDispatcherSceneLabel, true);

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
    dispatcher.WarningPanel = warning.group;
    dispatcher.errorText = warning.label;
    dispatcher.errorScreen = &errorScreen;
    dispatcher.errorTextCameraScreen = &cameraLabel;
    warning.back->onClick.Add(dispatcher, [&dispatcher] { dispatcher.Back(); });
}

void AddCommonDispatcherScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::Dispatcher, "CommonDispatcher", BuildCommonDispatcherScene);
}

void AddCommonScenes(engine::SceneRegistry& registry) {
    AddScenes(registry);
    AddCommonDispatcherScene(registry);  // replaces the module's own dispatcher scene
}

}  // namespace qorvote::scenes
