#pragma once
// The time rule every screen uses to tell whether a game of the feed is upcoming, live or over.
//
// Now is whole seconds since 1970-01-01 UTC (cut toward zero to a signed 32-bit integer); a game's
// start and end are its millisecond times / 1000 as real numbers, unrounded. A game is upcoming
// while now < start, live while start < now < end (both strict), and over otherwise, which also
// covers the exact second of the start and of the end.
//
//   int32_t now = qorvote::NowSeconds();   // take it afresh for each feed handled
//   if (qorvote::GameStateAt(game, now) == qorvote::GameState::Live) ...
#include <cstdint>

#include "module/data/TargetsDataModel.h"

namespace qorvote {

enum class GameState { Upcoming, Live, Over };

GameState GameStateAt(double startTimeMs, double endTimeMs, int32_t now);
GameState GameStateAt(const targets& game, int32_t now);

// The device's wall clock as whole seconds.
int32_t NowSeconds();

}  // namespace qorvote
