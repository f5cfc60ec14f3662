#pragma once
// The screens of the match vote, as the canvas controller and the headline bar name them.
#include <cstdint>

namespace qorvote {

enum class MotmScreen : int32_t { Instruction = 0, Voting = 1, AllResult = 2, Leaderboard = 3, Rewards = 4 };

}  // namespace qorvote
