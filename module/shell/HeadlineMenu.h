#pragma once
// The drop-down menu both headline bars (the match vote's and the season vote's) carry: it opens
// and closes with the menu view's fade (FadeMenuView), and closes by itself kMenuOpenSeconds after
// each opening. A close by hand does not withdraw a scheduled HideMenu; HideMenu withdraws every
// scheduled one and closes. An item's tap raises MenuItemClick with its index (only when someone
// listens).
//
//   class HeadlineAreaPots : public HeadlineMenu { ... };
//   menuButton.button.onClick.Add(headline, [&headline] { headline.OnClickMenu(); });
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class HeadlineMenu : public GameScreen {
public:
    static constexpr double kMenuOpenSeconds = 3.0;

    engine::Event<int> MenuItemClick;
    engine::Ref<engine::CanvasGroup> menuView;
    bool isMenuOpen = false;

    void OnClickMenu();
    void OnClickMenuItem(int index);
    void HideMenu();

protected:
    void OpenMenu();
    void CloseMenu();
};

}  // namespace qorvote
