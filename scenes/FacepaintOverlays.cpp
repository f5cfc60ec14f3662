#include "scenes/FacepaintOverlays.h"

#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/config/Popup.h"
#include "module/dispatch/CameraPermission.h"
#include "module/dispatch/LoadingScreen.h"
#include "module/dispatch/NextSceneLoader.h"
#include "module/facepaint/GameManager.h"
#include "scenes/FacepaintSceneKit.h"

namespace qorvote::scenes {

namespace {

engine::GameObject* Descendant(engine::GameObject& root, std::string_view name) {
    for (auto* child : root.transform().children()) {
        auto& go = child->gameObject();
        if (go.name == name) return &go;
        if (auto* found = Descendant(go, name)) return found;
    }
    return nullptr;
}

template <class T>
T* In(engine::GameObject& root, std::string_view name) {
    auto* go = Descendant(root, name);
    return go ? go->GetComponent<T>() : nullptr;
}

void KeepWarningPanelOnTop(engine::GameObject& canvas) {
    if (auto* warning = Descendant(canvas, "WarningPanel")) warning->transform().SetAsLastSibling();
}

}  // namespace

void AddConsentPopup(engine::GameObject& popUp) {
    using engine::GameObject;
    if (!Config::Instance()) GameObject::Create("Config").AddComponent<Config>();
    if (!LanguageManager::Instance()) GameObject::Create("LanguageManager").AddComponent<LanguageManager>();

    auto& popup = GameObject::Create("Popup").AddComponent<Popup>();
    popup.popUpGo = &popUp;
    popup.title = In<engine::Text>(popUp, "Title");
    popup.subHeader = In<engine::Text>(popUp, "SubHeader");
    popup.subFooter = In<engine::Text>(popUp, "SubFooter");
    popup.camera = In<engine::Text>(popUp, "Camera");
    popup.storage = In<engine::Text>(popUp, "Storage");
    popup.yes = In<engine::Text>(popUp, "Yes");
    popup.yesButton = In<engine::Image>(popUp, "YesButton");
    popup.contentManager.showPopUp = []() -> engine::Event<>* {
        GameManager* manager = GameManager::instance.get();
        return manager ? &manager->ShowPopUp : nullptr;
    };
    popup.contentManager.hideSplashCanvas = [] {
        if (GameManager* manager = GameManager::instance.get()) manager->HideSplashCanvas();
    };

    // The configuration has no texts for these two; they are the scene's own.
    if (auto* no = In<engine::Text>(popUp, "No"); no && no->text().empty()) no->SetText("NO, THANKS");
    if (auto* privacy = In<engine::Text>(popUp, "Privacy"); privacy && privacy->text().empty())
        privacy->SetText("Privacy policy");

    if (auto* accept = In<engine::Button>(popUp, "YesButton"))
        accept->onClick.Add(popup, [&popup] { popup.GDPR(true); });
    if (auto* decline = In<engine::Button>(popUp, "NoButton"))
        decline->onClick.Add(popup, [&popup] { popup.GDPR(false); });
    if (auto* privacy = In<engine::Button>(popUp, "PrivacyButton"))
        privacy->onClick.Add(popup, [&popup] { popup.OnClickPrivacy(); });
}

void AddLoadingOverlay(engine::GameObject& canvas) {
    using namespace kit;
    auto& area = Area("LoadingScreen", &canvas, {0.05f, 0.86f}, {0.95f, 0.97f});
    auto& overlay = area.AddComponent<LoadingScreen>();
    overlay.loading = &Label("Loading", &Area("LoadingArea", &area, {0, 0.5f}, {1, 1}), kLoadingSceneText, 40);
    auto& warning = Label("InternetWarning", &Area("WarningArea", &area, {0, 0}, {1, 0.5f}),
                          kInternetWarningSceneText, 28);
    warning.color.a = 0;  // faded in after 4 seconds
    overlay.internetWarning = &warning;
}

void AddErrorPanel(engine::GameObject& canvas) {
    using namespace kit;
    auto& panel = Area("ErrorPanel", &canvas, {0, 0}, {1, 1});
    Hidden(panel);
    ImageIn(panel, engine::Color(0.08f, 0.08f, 0.1f, 0.92f));
    Label("CameraPermissionText", &Area("CameraArea", &panel, {0.05f, 0.5f}, {0.95f, 0.62f}), "", 40);
    auto& error = Label("ErrorText", &Area("ErrorArea", &panel, {0.05f, 0.38f}, {0.95f, 0.5f}), "", 34);
    auto& loader = panel.AddComponent<NextSceneLoader>();
    loader.WarningPanel_GO = &panel;
    loader.permission = &error;
}

void AddPermissionOverlay(engine::GameObject& canvas) {
    using namespace kit;
    auto& overlay = Area("CameraPermission", &canvas, {0, 0}, {1, 1});
    auto& group = overlay.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);  // the first physics step decides
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    ImageIn(overlay, engine::Color(0, 0, 0, 0.8f)).raycastTarget = false;
    auto& permission = overlay.AddComponent<CameraPermission>();
    permission.cg = &group;
    permission.cameraPermission =
        &Label("CameraPermissionText", &Area("TextArea", &overlay, {0.08f, 0.4f}, {0.92f, 0.6f}), "", 40);
    overlay.transform().SetAsLastSibling();
}

void AddEntrySceneOverlays(engine::GameObject& canvas) {
    if (auto* popUp = Descendant(canvas, "PopUp")) AddConsentPopup(*popUp);
    AddLoadingOverlay(canvas);
    AddErrorPanel(canvas);
    KeepWarningPanelOnTop(canvas);
}

void AddCameraSceneOverlays(engine::GameObject& canvas) { AddPermissionOverlay(canvas); }

}  // namespace qorvote::scenes
