/*
 * Toggles the drop-down menu on isMenuOpen, which changes as the fade starts, so a tap during a
 * fade already reverses it.
 */
#include "module/shell/HeadlineMenu.h"

#include "module/shell/MenuView.h"

namespace qorvote {

void HeadlineMenu::OnClickMenu() { isMenuOpen ? CloseMenu() : OpenMenu(); }

void HeadlineMenu::OnClickMenuItem(int index) {
    if (!MenuItemClick.Empty()) MenuItemClick.Raise(index);
}

void HeadlineMenu::OpenMenu() {
    FadeMenuView(menuView.get(), true);
    isMenuOpen = true;
    Invoke("HideMenu", kMenuOpenSeconds, [this] { HideMenu(); });
}

void HeadlineMenu::CloseMenu() {
    FadeMenuView(menuView.get(), false);
    isMenuOpen = false;
}

void HeadlineMenu::HideMenu() {
    // Withdrawn first, so a direct call leaves no timer to shut a menu opened later.
    CancelInvoke("HideMenu");
    CloseMenu();
}

}  // namespace qorvote
