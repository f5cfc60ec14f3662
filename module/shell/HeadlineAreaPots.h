#pragma once
// The season vote's headline bar: back and a drop-down menu. The menu opens and closes as the
// match vote's does (a 0.25 s fade, input with it, closed again by itself 3 s after each opening);
// it is closed when the bar is first enabled.
//
//   bar.MenuItemClick.Add(*this, [this](int index) { OnMenuItemClick(index); });
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "module/screen/GameScreen.h"
#include "module/shell/MotmScreen.h"

namespace qorvote {

class HeadlineAreaPots : public GameScreen {
public:
    static constexpr double kMenuOpenSeconds = 3;

    engine::Event<> MainBack;
    engine::Event<int> MenuItemClick;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::GameObject> backIcon;
    MotmScreen currentScreen = MotmScreen::Instruction;
    engine::Ref<engine::CanvasGroup> menuView;
    bool isMenuOpen = false;

    void OnEnable() override;

    void OnClickMainBack();
    void OnClickMenu();
    void OnClickMenuItem(int index);

private:
    void OpenMenu();
    void CloseMenu();
    void HideMenu();

    bool enabledOnce_ = false;
};

}  // namespace qorvote
