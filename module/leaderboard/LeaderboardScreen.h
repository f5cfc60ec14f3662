#pragma once
// The match vote's leaderboards: user scores and player standings, fed by the canvas controller
// when the data service announces them.
#include <vector>

#include "engine/core/Event.h"
#include "module/data/LeaderboardModel.h"
#include "module/data/LeaderboardPlayerDetails.h"
#include "module/shell/GameScreen.h"

namespace qorvote {

class LeaderboardScreen : public GameScreen {
public:
    engine::Event<const LeaderboardModel&> UserDataReceived;
    engine::Event<const std::vector<LeaderboardPlayerDetails>&> PlayerDataReceived;
};

}  // namespace qorvote
