/*
 * Shows the selection mark before raising the event, so listeners receive a mark already active.
 */
#include "module/facepaint/TeamLogoButton.h"

#include "engine/core/GameObject.h"

namespace qorvote {

void TeamLogoButton::ButtonClicked() {
    if (TeamSelectedIcon && !TeamSelectedIcon->activeSelf()) TeamSelectedIcon->SetActive(true);
    onButtonClick.Raise(gameObject().name, TeamSelectedIcon.get());
}

}  // namespace qorvote
