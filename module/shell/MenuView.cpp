/*
 * Animates only the menu's opacity and sets its input flags directly; a null view is ignored.
 */
#include "module/shell/MenuView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace qorvote {

void FadeMenuView(engine::CanvasGroup* view, bool shown) {
    if (!view) return;
    engine::tween::Fade(*view, shown ? 1.0f : 0.0f, kMenuViewFadeSeconds);
    view->SetInteractable(shown);
    view->SetBlocksRaycasts(shown);
}

}  // namespace qorvote
