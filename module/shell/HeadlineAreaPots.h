#pragma once
// The season vote's headline bar: back and a drop-down menu. The menu is the match vote's
// (HeadlineMenu: a 0.25 s fade, input with it, closed again by itself 3 s after each opening); it
// is closed when the bar is first enabled.
//
//   bar.MenuItemClick.Add(*this, [this](int index) { OnMenuItemClick(index); });
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "module/shell/HeadlineMenu.h"
#include "module/shell/MotmScreen.h"

namespace qorvote {

class HeadlineAreaPots : public HeadlineMenu {
public:
    engine::Event<> MainBack;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::GameObject> backIcon;
    MotmScreen currentScreen = MotmScreen::Instruction;

    void OnEnable() override;

    void OnClickMainBack();

private:
    bool enabledOnce_ = false;
};

}  // namespace qorvote
