#pragma once
// The facepaint consent popup of the entry scene.
//
// On start it fetches the configuration itself (the shared fetch and parse-and-announce steps:
// "Getting Config", "WWW Ok!: " / "WWW Error: "), tints the accept button with
// "facepaint" -> "popUp" -> "popUpButtonColor" at every ConfigReady, sets its six labels from
// the language manager's popup texts and stores the current language's "cameraPermission" text
// under "cameraPermissions" at every LanguageStringsReady, and shows itself when the content
// manager raises ShowPopUp (alpha 1 with its input on: the scene starts it hidden, input off).
//
// Until the configuration's texts come (and when they never come) the labels hold built-in texts:
// on start those of the user's language ("feature_locale" before the first "-", default "es-ES")
// where the module has them (PopupTexts.h), else the scene's own. A configuration text that is
// empty leaves its label as it is, so the user is never asked to accept a blank card.
//
// GDPR(true) requests the storage and camera permissions and, whatever the answers, asks the
// content manager to open the camera scene; GDPR(false) goes back to the host (the keys are reset
// before the host call). Either choice deactivates the popup.
//
// The content manager belongs to the facepaint library, which builds on this one, so the scene
// hands the popup the two things it needs from it (contentManager below).
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/device/Http.h"
#include "engine/device/JavaBridge.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qorvote {

// What the popup uses of the entry scene's content manager; set by the scene.
struct ContentManagerHooks {
    // The live manager's ShowPopUp event, or null when there is no manager.
    std::function<engine::Event<>*()> showPopUp;
    // The live manager's HideSplashCanvas (opens the camera scene).
    std::function<void()> hideSplashCanvas;
};

class Popup : public engine::Behaviour {
public:
    engine::Ref<engine::Image> yesButton;
    engine::Ref<engine::GameObject> popUpGo;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> subHeader;
    engine::Ref<engine::Text> subFooter;
    engine::Ref<engine::Text> camera;
    engine::Ref<engine::Text> storage;
    engine::Ref<engine::Text> yes;
    // The decline and privacy labels: the configuration has no texts for them.
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::Text> privacyText;
    std::string configURL;

    ContentManagerHooks contentManager;

    void Start() override;

    void GDPR(bool accept);
    void OnClickPrivacy();
    void LoadNextScene();
    void ShowPopUp();
    void CheckAndroidPermissions();
    void Back();
    void QuitUnityAndroid();
    void GetConfig();
    engine::Routine WaitForConfigRequest(engine::HttpRequest request);
    void OnConfigReceived(const std::string& message);
    engine::JavaResult GetCurrentActivity();

private:
    void TintAcceptButton();
    void ApplyBuiltInTexts();
    void ApplyTexts();
};

}  // namespace qorvote
