#pragma once
// A game's ranked list, shown in its own order.
#include <vector>

#include "module/leaderboard/shooter/LeaderData.h"

namespace qorvote {

struct LeaderBoardModel {
    std::vector<LeaderData> LeaderDatas;
};

}  // namespace qorvote
