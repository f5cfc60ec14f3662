#include "module/shell/HeadlineAreaPots.h"

#include "engine/core/Log.h"
#include "module/shell/MenuView.h"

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
    FadeMenuView(menuView.get(), true);
    isMenuOpen = true;
    Invoke("HideMenu", kMenuOpenSeconds, [this] { HideMenu(); });
}

void HeadlineAreaPots::CloseMenu() {
    FadeMenuView(menuView.get(), false);
    isMenuOpen = false;
}

// Withdraws every scheduled closing before closing.
void HeadlineAreaPots::HideMenu() {
    CancelInvoke("HideMenu");
    CloseMenu();
}

}  // namespace qorvote
