#pragma once
// The phases of a game. The host's stored game mode is an integer that the canvas controller only
// compares with 0 (Pre: the live start); any other value opens the results.
#include <cstdint>

namespace qorvote {

enum class MotmGameMode : int32_t { Pre = 0, Live = 1, Post = 2 };

}  // namespace qorvote
