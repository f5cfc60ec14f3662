#pragma once
// The dispatcher of the common-variant build (its scene 0): it opens the third feature scene
// directly. On start it stores 3 under "scene_id" and dispatches, so build index 5 is requested
// at once whatever the host stored; then it dispatches every frame:
//   0 -> build index 1, 1 -> 3, 2 -> 4, 3 -> 5 (each first hides the camera-permission screen);
//   -2 -> label loadingMessage ("LOADING..." in English), any other value (also -1 and a missing key) -> label errorMessage;
//   both show the warning panel (alpha 1 with its input on; the scene starts it hidden).
// It loads no texts file and fetches no configuration. On enable a "from_unity" of 1 is reset to
// -1 (nothing is destroyed here). Back quits the engine application and then, through
// quitUnityToAndroid, stores -2, requests build index 0 and calls the host: the common variant's
// host activity class (setting common_activity_class), "quitUnityActivity".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace qorvote::PelloraCommon {

class SceneDispatcher : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> WarningPanel;
    engine::Ref<engine::Text> errorText;
    engine::Ref<engine::GameObject> errorScreen;
    engine::Ref<engine::Text> errorTextCameraScreen;
    std::string errorMessage;
    // The label for -2 (set by the scene in the user's language).
    std::string loadingMessage = "LOADING...";

    static constexpr int kForcedSceneId = 3;
    static inline const std::string kCameraPermissionText =
        "Seems like we don\u2019t have permission to access your camera.Please go to your device "
        "settings to enable camera access to enjoy this augmented reality experience! Go to "
        "Settings > Apps > [App Name] > Permissions > Camera.";
    // What the camera-permission error says (the scene sets it in the user's language).
    std::string cameraPermissionText = kCameraPermissionText;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void dispatchSceneTo(int id);
    void LoadScene(int sceneID);
    void OnPermissionError(bool setActive);
    void Back();
    void quitUnityToAndroid();

private:
    void ShowWarningPanel(const std::string& label);
};

}  // namespace qorvote::PelloraCommon
