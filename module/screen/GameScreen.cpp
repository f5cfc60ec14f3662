/*
 * Turns a panel's show and hide events into canvas group fades and input switches, and reports the
 * end of each fade through the completion events. Awake has to run before the first raise, since
 * that is where the two handlers are subscribed.
 */
#include "module/screen/GameScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace qorvote {

namespace {
constexpr const char* kNoCanvasGroup = "<color=yellow>Screen does not have canvasgroup</color>";
}

void GameScreen::Awake() {
    if (auto* group = GetComponent<engine::CanvasGroup>())
        screenCG = group;
    else
        engine::Log(kNoCanvasGroup);
    ShowScreen.Add(*this, [this] { OnShowScreen(); });
    HideScreen.Add(*this, [this] { OnHideScreen(); });
}

void GameScreen::OnShowScreen() {
    // Looked up again on each show, so a canvas group added after Awake is picked up here. Hiding
    // does no lookup and works with the group last taken.
    if (auto* group = GetComponent<engine::CanvasGroup>())
        screenCG = group;
    else
        engine::Log(kNoCanvasGroup);
    if (!screenCG) return;
    engine::tween::Fade(*screenCG, 1.0f, kFadeSeconds).OnComplete(*this, [this] {
        if (!ShowScreenComplete.Empty()) ShowScreenComplete.Raise();
    });
    screenCG->SetInteractable(true);
    screenCG->SetBlocksRaycasts(true);
}

void GameScreen::OnHideScreen() {
    if (!screenCG) return;
    engine::tween::Fade(*screenCG, 0.0f, kFadeSeconds).OnComplete(*this, [this] {
        if (!HideScreenComplete.Empty()) HideScreenComplete.Raise();
    });
    screenCG->SetInteractable(false);
    screenCG->SetBlocksRaycasts(false);
}

}  // namespace qorvote
