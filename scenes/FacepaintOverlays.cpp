/*
 * Builds a dark layer over the whole canvas with an empty label on it, and hands its canvas group
 * and label to a CameraPermission behaviour.
 */
#include "scenes/FacepaintOverlays.h"

#include "module/dispatch/CameraPermission.h"
#include "scenes/FacepaintSceneKit.h"

namespace qorvote::scenes {

void AddCameraSceneOverlays(engine::GameObject& canvas) {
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
    // Puts the overlay after the children the canvas has by now, so call this once the scene's
    // other parts are built.
    overlay.transform().SetAsLastSibling();
}

}  // namespace qorvote::scenes
