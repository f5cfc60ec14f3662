/*
 * Polls the permissions at each physics step instead of waiting for an event, so a grant made
 * while the scene runs hides the warning at the next step.
 */
#include "module/dispatch/CameraPermission.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/common/PrefKeys.h"
#include "module/common/RuntimePermissions.h"

namespace qorvote {

void CameraPermission::FixedUpdate() {
    if (RuntimePermissions::EitherGranted()) {
        if (cg) cg->SetAlpha(0.0f);
        return;
    }
    if (cg) cg->SetAlpha(1.0f);
    // Read again at each step, so a text stored later still appears.
    if (cameraPermission) cameraPermission->SetText(prefs::Get(prefs::CameraPermissions));
    engine::Log("Some permission(s) are not granted...");
}

}  // namespace qorvote
