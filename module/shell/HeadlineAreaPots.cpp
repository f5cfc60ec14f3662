/*
 * Closes the menu at the first enabling only, so a later one leaves its state alone, and forwards
 * the back tap.
 */
#include "module/shell/HeadlineAreaPots.h"

#include "engine/core/Log.h"

namespace qorvote {

void HeadlineAreaPots::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    CloseMenu();
}

void HeadlineAreaPots::OnClickMainBack() {
    engine::Log("Main Back Click");
    if (!MainBack.Empty()) MainBack.Raise();
}

}  // namespace qorvote
