/*
 * Runs the consent popup from first texts to the user's choice. Starting fills the labels with
 * built-in texts, launches the configuration fetch and registers handlers that later replace the
 * texts, tint the accept button and show the card. The choice hides the card and leads either to
 * the permission request and the camera scene or back to the host. Each link to the configuration,
 * language manager or content manager is optional: when one is absent, that part is skipped and
 * the rest still works.
 */
#include "module/config/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/core/HtmlColor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/common/Labels.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"
#include "module/config/ConfigFetch.h"
#include "module/common/ContentAddresses.h"
#include "module/common/HostActivity.h"
#include "module/config/LanguageManager.h"
#include "module/config/PopupTexts.h"
#include "module/common/PrefKeys.h"
#include "module/common/RuntimePermissions.h"

namespace qorvote {

void Popup::Start() {
    ApplyBuiltInTexts();
    // Replaces any address set on the member earlier, and has to come before the fetch, which
    // reads it.
    configURL = ContentAddresses::ConfigUrlFromPrefs();
    GetConfig();
    if (Config* config = Config::Instance())
        config->ConfigReady.Add(*this, [this] { TintAcceptButton(); });
    else
        engine::LogWarning("Popup: no Config in this scene");
    if (LanguageManager* language = LanguageManager::Instance())
        language->LanguageStringsReady.Add(*this, [this] { ApplyTexts(); });
    else
        engine::LogWarning("Popup: no LanguageManager in this scene");
    // The hook may be unset or may return null; both end in the warning, and the popup then has no
    // event that shows it.
    if (engine::Event<>* showPopUp = contentManager.showPopUp ? contentManager.showPopUp() : nullptr)
        showPopUp->Add(*this, [this] { ShowPopUp(); });
    else
        engine::LogWarning("Popup: no content manager in this scene");
}

void Popup::TintAcceptButton() {
    const Config* config = Config::Instance();
    if (!config || !yesButton) return;
    yesButton->color = engine::ParseHtmlColor(config->Model().facepaint.popUp.popUpButtonColor);
}

// Covers all eight labels, while the later configuration texts cover six, so the decline and
// privacy labels keep what is set here.
void Popup::ApplyBuiltInTexts() {
    const PopupTexts* texts = BuiltInPopupTexts(prefs::LanguagePart(prefs::Get(prefs::FeatureLocaleOrSpanish)));
    if (!texts) return;  // the scene's own texts stay
    SetLabel(title, texts->popUp.title);
    SetLabel(subHeader, texts->popUp.subHeader);
    SetLabel(subFooter, texts->popUp.subFooter);
    SetLabel(camera, texts->popUp.photoText);
    SetLabel(storage, texts->popUp.storageText);
    SetLabel(yes, texts->popUp.accept);
    SetLabel(noText, texts->decline);
    SetLabel(privacyText, texts->privacy);
}

// Runs at every announcement of the language strings, about once a second after the configuration
// has arrived, so it must stay cheap and give the same result when repeated.
void Popup::ApplyTexts() {
    const LanguageManager* language = LanguageManager::Instance();
    if (!language) return;
    const PopUpStrings& texts = language->PopUpStrings;
    // An empty text is skipped, so a configuration that lacks one title still leaves the built-in
    // title standing.
    auto set = [](const engine::Ref<engine::Text>& label, const std::string& text) {
        if (!text.empty()) SetLabel(label, text);
    };
    set(title, texts.title);
    set(subHeader, texts.subHeader);
    set(subFooter, texts.subFooter);
    set(camera, texts.photoText);
    set(storage, texts.storageText);
    set(yes, texts.accept);
    // Refreshed every second with the labels; a synced write only when the text changed.
    const std::string& cameraText = language->AppStrings.cameraPermission;
    // A missing key is written even if reading it would give an equal value, so other readers find
    // it present. Unlike the labels, an empty text is stored too: it is written once, and later
    // rounds see the key with the same value and write nothing.
    const bool stored = engine::Device::Preferences().HasKey(prefs::CameraPermissions.name);
    if (!stored || prefs::Get(prefs::CameraPermissions) != cameraText) prefs::Set(prefs::CameraPermissions, cameraText);
}

void Popup::ShowPopUp() {
    engine::Log("PopUp active");
    if (!popUpGo) return;
    // The scene starts the popup hidden with its input off, so the input comes on with it.
    if (auto* group = popUpGo->GetComponent<engine::CanvasGroup>()) group->SetShown(true);
}

// The card is hidden before either path runs, so it is already gone when the permission request or
// the return to the host begins.
void Popup::GDPR(bool accept) {
    if (popUpGo) popUpGo->SetActive(false);
    if (accept)
        CheckAndroidPermissions();
    else
        Back();
}

void Popup::CheckAndroidPermissions() {
    // The answers are not looked at: the camera scene's own warning covers a refusal.
    RuntimePermissions::RequestBoth();
    if (contentManager.hideSplashCanvas)
        contentManager.hideSplashCanvas();
    else
        engine::LogWarning("Popup: no content manager to open the camera scene");
}

void Popup::Back() { HostActivity::Back(); }

void Popup::QuitUnityAndroid() { HostActivity::QuitUnityAndroid(); }

void Popup::OnClickPrivacy() {
    const Config* config = Config::Instance();
    // Having no configuration and having an empty link end the same way: a log line and no
    // browser.
    const std::string link = config ? config->Model().facepaint.popUp.privacyLink : std::string();
    if (link.empty()) {
        engine::Log("No privacy link configured");
        return;
    }
    engine::Device::Browser().Open(link);
}

// Decides whether consent has to be asked for. One granted permission is enough to skip the popup,
// so camera granted with storage refused returns without showing it, unless the configuration asks
// for it always. Without a configuration, only the permissions decide.
void Popup::LoadNextScene() {
    const Config* config = Config::Instance();
    const bool always = config && config->Model().facepaint.showPopUpAlways;
    if (!always && RuntimePermissions::EitherGranted()) return;
    ShowPopUp();
}

// Uses the address as it stands at the call, so a caller that changes it can fetch again from the
// new place.
void Popup::GetConfig() {
    StartRoutine(WaitForConfigRequest(ConfigFetch::Request(configURL)));
    engine::Log("Getting Config");
}

// The callback holds a plain pointer to this popup, so the routine should be started on the popup
// itself, as is done above, and end with it.
engine::Routine Popup::WaitForConfigRequest(engine::HttpRequest request) {
    co_await ConfigFetch::Wait(std::move(request),
                               [this](const std::string& body) { OnConfigReceived(body); });
}

// Nothing of the body is kept here; the colour and texts reach the popup through the handlers
// added on start.
void Popup::OnConfigReceived(const std::string& message) { ConfigDocument::ParseAndAnnounce(message); }

engine::JavaResult Popup::GetCurrentActivity() { return HostActivity::GetCurrentActivity(); }

}  // namespace qorvote
