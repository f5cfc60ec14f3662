#include "module/shell/HeadlineAreaPots.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"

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

void HeadlineAreaPots::OnClickMenu() { isMenuOpen ? CloseMenu() : OpenMenu(); }

void HeadlineAreaPots::OnClickMenuItem(int index) {
    if (!MenuItemClick.Empty()) MenuItemClick.Raise(index);
}

void HeadlineAreaPots::OpenMenu() {
    if (menuView) {
        engine::tween::Fade(*menuView, 1.0f, kMenuFadeSeconds);
        menuView->SetInteractable(true);
        menuView->SetBlocksRaycasts(true);
    }
    isMenuOpen = true;
    Invoke("HideMenu", kMenuOpenSeconds, [this] { HideMenu(); });
}

void HeadlineAreaPots::CloseMenu() {
    if (menuView) {
        engine::tween::Fade(*menuView, 0.0f, kMenuFadeSeconds);
        menuView->SetInteractable(false);
        menuView->SetBlocksRaycasts(false);
    }
    isMenuOpen = false;
}

// Withdraws every scheduled closing before closing.
void HeadlineAreaPots::HideMenu() {
    CancelInvoke("HideMenu");
    CloseMenu();
}

}  // namespace qorvote
