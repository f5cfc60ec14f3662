#include "scenes/FacepaintEntryScene.h"

#include "module/facepaint/GameManager.h"
#include "scenes/FacepaintOverlays.h"
#include "scenes/FacepaintSceneKit.h"

namespace qorvote::scenes {

void BuildFacepaintEntryScene() {
    using engine::GameObject;
    using namespace kit;

    auto& canvas = Area("Canvas", nullptr, {0, 0}, {1, 1});

    auto& splash = Area("SplashImage", &canvas, {0, 0}, {1, 1});
    ImageIn(splash).preserveAspect = true;
    auto& splashText = Area("SplashText", &canvas, {0.05f, 0.04f}, {0.95f, 0.14f});
    splashText.tag = "splash";
    auto& splashLabel = splashText.AddComponent<engine::Text>();
    splashLabel.fontSize = 44;
    splashLabel.color = engine::Color::White();
    splashLabel.alignment = engine::Text::Anchor::MiddleCenter;

    // The consent popup (its behaviour is added with the popup itself): hidden until shown.
    auto& popUp = Area("PopUp", &canvas, {0.08f, 0.25f}, {0.92f, 0.75f});
    auto& popUpGroup = popUp.AddComponent<engine::CanvasGroup>();
    popUpGroup.SetAlpha(0);
    ImageIn(popUp, engine::Color(1, 1, 1, 1));
    const engine::Color dark(0.1f, 0.1f, 0.12f, 1);
    Label("Title", &Area("TitleArea", &popUp, {0.05f, 0.82f}, {0.95f, 0.95f}), "", 48, dark);
    Label("SubHeader", &Area("SubHeaderArea", &popUp, {0.05f, 0.7f}, {0.95f, 0.82f}), "", 34, dark);
    Label("Camera", &Area("CameraArea", &popUp, {0.05f, 0.56f}, {0.95f, 0.7f}), "", 32, dark);
    Label("Storage", &Area("StorageArea", &popUp, {0.05f, 0.42f}, {0.95f, 0.56f}), "", 32, dark);
    Label("SubFooter", &Area("SubFooterArea", &popUp, {0.05f, 0.3f}, {0.95f, 0.42f}), "", 28, dark);
    auto& yes = Area("YesButton", &popUp, {0.1f, 0.14f}, {0.9f, 0.26f});
    ButtonIn(yes, engine::Color(0.1f, 0.5f, 0.9f, 1));
    Label("Yes", &yes, "", 40);
    auto& no = Area("NoButton", &popUp, {0.1f, 0.03f}, {0.5f, 0.12f});
    ButtonIn(no, engine::Color(0.8f, 0.8f, 0.8f, 1));
    Label("No", &no, "", 32, dark);
    auto& privacy = Area("PrivacyButton", &popUp, {0.5f, 0.03f}, {0.9f, 0.12f});
    ButtonIn(privacy, engine::Color(1, 1, 1, 0));
    Label("Privacy", &privacy, "", 28, engine::Color(0.1f, 0.3f, 0.8f, 1));

    // Drawn last so that it covers everything once shown.
    auto& warning = Area("WarningPanel", &canvas, {0, 0}, {1, 1});
    warning.tag = "warning";
    Hidden(warning);
    ImageIn(warning, engine::Color(0.08f, 0.08f, 0.1f, 0.92f));
    Label("ErrorText", &Area("ErrorArea", &warning, {0.05f, 0.45f}, {0.95f, 0.6f}), "", 44);
    auto& back = Area("BackButton", &warning, {0.3f, 0.3f}, {0.7f, 0.37f});
    auto& backButton = ButtonIn(back, engine::Color(0.9f, 0.9f, 0.9f, 1));
    Label("Text", &back, "Back", 40, dark);

    auto& manager = GameObject::Create("GameManager").AddComponent<GameManager>();
    manager.WarningPanel = &warning;
    // The live manager, which may be one kept from an earlier visit.
    backButton.onClick.Add(backButton, [] {
        if (auto* live = GameManager::instance.get()) live->Back();
    });
    AddEntrySceneOverlays(canvas);
}

void AddFacepaintEntryScene(engine::SceneRegistry& registry, int buildIndex) {
    registry.Add(buildIndex, "FacepaintEntry", BuildFacepaintEntryScene);
}

}  // namespace qorvote::scenes
