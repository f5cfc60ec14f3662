/*
 * Compares a game's millisecond times with a whole-second clock; the record overload only passes
 * its two times on.
 */
#include "module/data/GameState.h"

#include "engine/device/Device.h"
#include "engine/formats/Timestamp.h"

namespace qorvote {

GameState GameStateAt(double startTimeMs, double endTimeMs, int32_t now) {
    // Dividing by 1000.0 keeps the fraction: a start of 1500 ms becomes 1.5, so now 1 is Upcoming.
    const double start = startTimeMs / 1000.0;
    const double end = endTimeMs / 1000.0;
    const double n = now;
    if (n < start) return GameState::Upcoming;
    if (n > start && n < end) return GameState::Live;
    return GameState::Over;
}

GameState GameStateAt(const targets& game, int32_t now) {
    return GameStateAt(game.startTime, game.endTime, now);
}

int32_t NowSeconds() { return engine::UnixSeconds(engine::Device::WallClock().Now()); }

}  // namespace qorvote
