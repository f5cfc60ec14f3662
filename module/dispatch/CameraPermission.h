#pragma once
// The camera scene's permission warning: at every physics step, hidden (alpha 0) while the storage
// or the camera permission is granted; otherwise shown (alpha 1) with the stored
// "cameraPermissions" text (default empty), logging "Some permission(s) are not granted..." each
// step. Its interactable and blocks-raycasts flags stay as the scene set them.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace qorvote {

class CameraPermission : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> cg;
    engine::Ref<engine::Text> cameraPermission;

    void FixedUpdate() override;
};

}  // namespace qorvote
