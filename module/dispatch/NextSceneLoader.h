#pragma once
// The facepaint error panel. ShowError (bound in the scene) logs "Showing Error", sets
// `permission` to the stored "ErrorText" (default "Please try again later!"), shows the panel
// (its canvas group's alpha 1) and sets the first text label among the panel's children to the
// current language's "cameraPermission" text. When that label is `permission` itself the camera
// text replaces the error text.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace qorvote {

class NextSceneLoader : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> WarningPanel_GO;
    engine::Ref<engine::Text> permission;

    void ShowError();
};

}  // namespace qorvote
