#include "scenes/FacepaintEntryScene.h"

#include "module/common/SceneIndices.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/config/Popup.h"
#include "module/config/PopupTexts.h"
#include "module/dispatch/LoadingScreen.h"
#include "module/dispatch/NextSceneLoader.h"
#include "module/facepaint/DownloadProgressBar.h"
#include "module/facepaint/GameManager.h"
#include "scenes/Analytics.h"
#include "scenes/Layout.h"
#include "scenes/SceneTexts.h"
#include "scenes/WarningPanel.h"

namespace qorvote::scenes {

namespace {

const engine::Color kDark(0.1f, 0.1f, 0.12f, 1);
const engine::Color kCover(0.08f, 0.08f, 0.1f, 0.92f);
const engine::Color kTrack(1, 1, 1, 0.25f);
const engine::Color kFill(0.1f, 0.5f, 0.9f, 1);

// The scene's words; the consent popup's are its own table (module/config/PopupTexts.cpp). The
// loading overlay's are kept until the configuration's texts arrive.
namespace text {
constexpr Words Loading{"Loading...", "Cargando...", "Carregant...", "Kargatzen..."};
constexpr Words InternetWarning{"Slow or no internet connection.", "Internet lento o sin conexi\u00f3n.",
                                "Internet lent o sense connexi\u00f3.", "Internet motela edo konexiorik gabe."};
constexpr Words Back{"Back", "Atr\u00e1s", "Enrere", "Atzera"};
// The download failed and the texts file never stored its own error text.
constexpr Words Error{"Please try again later!", "\u00a1Int\u00e9ntalo de nuevo m\u00e1s tarde!",
                      "Torna-ho a provar m\u00e9s tard!", "Saiatu berriro geroago!"};
}  // namespace text

// The screen, top to bottom.
namespace box {
constexpr Box Loading{{0.05f, 0.86f}, {0.95f, 0.97f}};  // its label above the slow-connection warning
constexpr Box Progress{{0.15f, 0.82f}, {0.85f, 0.845f}};  // the package download's bar, under them
// Under the hashtag line the splash pictures carry a tenth of their height from the bottom.
constexpr Box SplashText{{0.05f, 0.015f}, {0.95f, 0.085f}};
// The consent popup and, in its fractions, its rows.
constexpr Box PopUp{{0.08f, 0.25f}, {0.92f, 0.75f}};
constexpr Box Title{{0.05f, 0.82f}, {0.95f, 0.95f}};
constexpr Box SubHeader{{0.05f, 0.7f}, {0.95f, 0.82f}};
constexpr Box Camera{{0.05f, 0.56f}, {0.95f, 0.7f}};
constexpr Box Storage{{0.05f, 0.42f}, {0.95f, 0.56f}};
constexpr Box SubFooter{{0.05f, 0.3f}, {0.95f, 0.42f}};
constexpr Box Yes{{0.1f, 0.14f}, {0.9f, 0.26f}};
constexpr Box No{{0.1f, 0.03f}, {0.5f, 0.12f}};
constexpr Box Privacy{{0.5f, 0.03f}, {0.9f, 0.12f}};
// The error panel's two lines.
constexpr Box ErrorCamera{{0.05f, 0.5f}, {0.95f, 0.62f}};
constexpr Box ErrorText{{0.05f, 0.38f}, {0.95f, 0.5f}};
}  // namespace box

}  // namespace

void BuildFacepaintEntryScene() {
    using engine::GameObject;
    auto& canvas = Canvas();

    // Dark until the splash picture comes, so that the loading line above it can be read.
    auto& splash = Picture(canvas, "SplashImage", Box::Full(), {.color = kDark, .preserveAspect = true, .catchesTouches = true});
    auto& splashText = Label(canvas, "SplashText", box::SplashText, "", {.size = 44});
    splashText.gameObject().tag = "splash";

    // The consent popup: hidden until the content manager asks for it.
    auto& popUpGroup = Panel(canvas, "PopUp", box::PopUp, {.hidden = true, .background = engine::Color::White()});
    auto& popUp = popUpGroup.gameObject();
    const PopupTexts* inLanguage = BuiltInPopupTexts(SceneLanguage());
    const PopupTexts& own = inLanguage ? *inLanguage : ScenePopupTexts();
    auto& title = Label(popUp, "Title", box::Title, own.popUp.title, {.size = 48, .color = kDark});
    auto& subHeader = Label(popUp, "SubHeader", box::SubHeader, own.popUp.subHeader, {.size = 34, .color = kDark});
    auto& camera = Label(popUp, "Camera", box::Camera, own.popUp.photoText, {.size = 32, .color = kDark});
    auto& storage = Label(popUp, "Storage", box::Storage, own.popUp.storageText, {.size = 32, .color = kDark});
    auto& subFooter = Label(popUp, "SubFooter", box::SubFooter, own.popUp.subFooter, {.size = 28, .color = kDark});
    auto yes = Button(popUp, "YesButton", box::Yes, {.color = engine::Color(0.1f, 0.5f, 0.9f, 1), .text = own.popUp.accept});
    auto no = Button(popUp, "NoButton", box::No,
                     {.color = engine::Color(0.8f, 0.8f, 0.8f, 1), .text = own.decline, .label = {.size = 32, .color = kDark}});
    auto privacy = Button(popUp, "PrivacyButton", box::Privacy,
                          {.color = engine::Color(1, 1, 1, 0), .text = own.privacy,
                           .label = {.size = 28, .color = engine::Color(0.1f, 0.3f, 0.8f, 1)}});

    auto& loading = Area(canvas, "LoadingScreen", box::Loading);
    auto& loadingText = Label(loading, "Loading", Box::Full().Down(0, 2), Say(text::Loading));
    auto& internetWarning = Label(loading, "InternetWarning", Box::Full().Down(1, 2), Say(text::InternetWarning), {.size = 28});
    internetWarning.color.a = 0;  // faded in after 4 seconds
    auto& progress = Panel(canvas, "DownloadProgress", box::Progress, {.hidden = true, .background = kTrack});
    auto& progressFill = Picture(progress.gameObject(), "Fill", Box::Full(), {.color = kFill});
    progressFill.type = engine::Image::Type::Filled;
    progressFill.fillAmount = 0;

    // ShowError is an entry point: nothing in the scene calls it.
    auto& errorPanel = Panel(canvas, "ErrorPanel", Box::Full(), {.hidden = true, .background = kCover});
    Label(errorPanel.gameObject(), "CameraPermissionText", box::ErrorCamera, "");
    auto& errorText = Label(errorPanel.gameObject(), "ErrorText", box::ErrorText, "", {.size = 34});

    // Drawn last so that it covers everything once shown.
    WarningPanel warning = BuildWarningPanel(canvas, "", Say(text::Back));
    warning.group.gameObject().tag = "warning";

    // References and bindings.
    // Woken once its error text is set: its waking may already report an error.
    auto& managerObject = GameObject::Create("GameManager");
    managerObject.SetActive(false);
    auto& manager = managerObject.AddComponent<GameManager>();
    manager.errorTextFallback = Say(text::Error);
    managerObject.SetActive(true);
    manager.WarningPanel = &warning.group.gameObject();
    // The live manager, which may be one kept from an earlier visit.
    warning.back.button.onClick.Add(warning.back.button, [] {
        if (auto* live = GameManager::Instance()) live->Back();
    });

    if (!Config::Instance()) GameObject::Create("Config").AddComponent<Config>();
    if (!LanguageManager::Instance()) GameObject::Create("LanguageManager").AddComponent<LanguageManager>();
    auto& popup = GameObject::Create("Popup").AddComponent<Popup>();
    popup.popUpGo = &popUp;
    popup.title = &title;
    popup.subHeader = &subHeader;
    popup.subFooter = &subFooter;
    popup.camera = &camera;
    popup.storage = &storage;
    popup.yes = yes.label;
    popup.noText = no.label;
    popup.privacyText = privacy.label;
    popup.yesButton = &yes.image;
    popup.contentManager.showPopUp = []() -> engine::Event<>* {
        GameManager* live = GameManager::Instance();
        return live ? &live->ShowPopUp : nullptr;
    };
    popup.contentManager.hideSplashCanvas = [] {
        if (GameManager* live = GameManager::Instance()) live->HideSplashCanvas();
    };
    yes.button.onClick.Add(popup, [&popup] { popup.GDPR(true); });
    no.button.onClick.Add(popup, [&popup] { popup.GDPR(false); });
    privacy.button.onClick.Add(popup, [&popup] { popup.OnClickPrivacy(); });

    auto& overlay = loading.AddComponent<LoadingScreen>();
    overlay.loading = &loadingText;
    overlay.internetWarning = &internetWarning;

    auto& bar = progress.gameObject().AddComponent<DownloadProgressBar>();
    bar.group = &progress;
    bar.fill = &progressFill;
    bar.manager = []() -> const ContentDownload* { return GameManager::Instance(); };

    auto& loader = errorPanel.gameObject().AddComponent<NextSceneLoader>();
    loader.WarningPanel_GO = &errorPanel.gameObject();
    loader.permission = &errorText;
    (void)splash;

    AddAnalytics();
    ReportPage(canvas, AnalyticsPage::FacepaintLanding);
    ReportPage(popUpGroup, AnalyticsPage::FacepaintOnboarding);
}

void AddFacepaintEntryScene(engine::SceneRegistry& registry) {
    registry.Add(SceneIndex::FacepaintEntry, "FacepaintEntry", BuildFacepaintEntryScene);
}

}  // namespace qorvote::scenes
