#pragma once
// The behaviour of the dispatcher scene (build index 0): reads the host's parameters from the
// preferences store, loads the facepaint texts, then opens the scene of the feature "scene_id"
// names, every frame, or shows the warning panel; and it offers the way back to the host.
//
// Frame by frame:
//   on enable  "from_unity" 1: destroy the facepaint objects kept across loads, reset the key;
//   on start   configURL from "unity_config", the label for the locale, the texts routine
//              (the texts file fetched on a worker, then CheckSceneId: in real time in the frame
//              the answer is there, on the virtual clock in the same frame);
//   each frame once the texts are in, dispatchSceneTo("scene_id"): 0 opens build index 1, 1 opens build index 3, -2
//              empties the label, and any value but 0 and 1 (re)shows the warning panel.
// The other operations are entry points for the scene's controls and the host.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/device/Http.h"
#include "engine/device/JavaBridge.h"
#include "module/common/PrefKeys.h"

namespace engine {
class CanvasGroup;
class Text;
class GameObject;
}  // namespace engine

namespace qorvote {

class SceneDispatcher : public engine::Behaviour {
public:
    SceneDispatcher();

    engine::Ref<engine::CanvasGroup> WarningPanel;
    engine::Ref<engine::Text> errorText;
    engine::Ref<engine::GameObject> BackButton;
    std::string languageCode;
    std::string languageURL;
    engine::Ref<engine::GameObject> dialog;
    std::string configURL;
    // The label when the texts file fails and no earlier run stored "ErrorText" (set by the scene).
    std::string textsErrorText{prefs::ErrorTextForTexts.fallback};

    void OnEnable() override;
    void Start() override;
    void Update() override;

    engine::Routine LoadLanguageTextsFromURL();
    void CheckSceneId();
    void dispatchSceneTo(int id);
    void LoadFacePaintURL(const std::string& tricode);
    void LoadFacePaint();
    void LoadScene(int sceneID);
    void ShowPermissionError();
    void PostPermission() {}
    void Back();
    void QuitUnityAndroid();
    void GetConfig();
    engine::Routine WaitForConfigRequest(engine::HttpRequest request);
    void OnConfigReceived(const std::string& message);
    engine::JavaResult GetCurrentActivity();

private:
    void ShowWarningPanel();
    bool textsPending_ = false;
    void SetLabel(const std::string& text);
};

}  // namespace qorvote
