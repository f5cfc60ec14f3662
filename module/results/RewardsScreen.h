#pragma once
// The match vote's rewards screen. ShowPrizes is written every physics step by the canvas
// controller from the results screen's live-game flag.
#include "module/shell/GameScreen.h"

namespace qorvote {

class RewardsScreen : public GameScreen {
public:
    bool ShowPrizes = false;
};

}  // namespace qorvote
