#pragma once
// What a user sees turning a card wheel: the wheel is turned by a list of moves, and each time it
// passes a rest position the card at its front is read. Tests compare those readings with the
// order the list should come in, whatever the screen's own index arithmetic says.
//
//   auto seen = testsupport::TurnAndRead(Moves(kClockwise, 30 * 9, true), turnBy, rotation, front);
//   for (auto& [rest, shown] : seen) EXPECT_EQ(shown, game[Wrap(rest, 9)]);
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

enum class Turn { CounterClockwise, Clockwise };

// Moves in degrees (counter-clockwise positive) that turn the wheel `degrees` the given way: in
// one go, or with reversals (on two thirds of a step, back a third, ...), so that the wheel
// turns back at many points between two rest positions, inside the load zone among them.
inline std::vector<float> Moves(Turn way, float degrees, bool reversals, float step = 30) {
    const float sign = way == Turn::Clockwise ? -1.0f : 1.0f;
    if (!reversals) return {sign * degrees};
    std::vector<float> moves;
    for (float done = 0; done < degrees; done += step / 2) {
        moves.push_back(sign * step * 4 / 3);
        moves.push_back(-sign * step * 5 / 6);
    }
    return moves;
}

// Runs the moves through `turnBy` (one call a frame, at most `perFrame` degrees each) and reads
// `front()` near each rest position (within a sixth of a step, counted from where the wheel
// stood at the start, a step apart). A rest passed several frames in a row is read once.
inline std::vector<std::pair<int, std::string>> TurnAndRead(const std::vector<float>& moves,
                                                            const std::function<void(float)>& turnBy,
                                                            const std::function<float()>& rotation,
                                                            const std::function<std::string()>& front,
                                                            float perFrame = 6, float step = 30) {
    std::vector<std::pair<int, std::string>> seen;
    const float start = rotation();
    float last = start, turned = 0;
    auto read = [&] {
        const float now = rotation();
        float delta = std::fmod(now - last + 540.0f, 360.0f) - 180.0f;  // the shorter way round
        turned += delta;
        last = now;
        const int rest = static_cast<int>(std::lround(turned / step));
        if (std::fabs(turned - rest * step) > step / 6) return;
        if (!seen.empty() && seen.back().first == rest) return;
        seen.emplace_back(rest, front());
    };
    read();
    for (float move : moves) {
        for (float left = move; std::fabs(left) > 1e-3f;) {
            const float part = std::fabs(left) > perFrame ? std::copysign(perFrame, left) : left;
            turnBy(part);
            left -= part;
            read();
        }
    }
    return seen;
}

// Every squad size from 1 to `most`, both ways, in one go and with reversals: `deal(players)` puts
// that many players ("Player 0", ...) on the wheel, `turn(moves)` turns it and returns what it
// read. Every rest shows the player it names: in order, none twice in a row, none skipped.
inline void ExpectEverySquadInOrder(
    int most, const std::function<void(int)>& deal,
    const std::function<std::vector<std::pair<int, std::string>>(const std::vector<float>&)>& turn) {
    for (int players = 1; players <= most; ++players) {
        for (Turn way : {Turn::CounterClockwise, Turn::Clockwise}) {
            for (bool reversals : {false, true}) {
                SCOPED_TRACE(std::to_string(players) + " players, " +
                             (way == Turn::Clockwise ? "clockwise" : "counter-clockwise") +
                             (reversals ? ", with reversals" : ""));
                deal(players);
                const auto seen = turn(Moves(way, 30.0f * float(players + 1), reversals));
                ASSERT_GE(seen.size(), size_t(players + 1));
                for (const auto& [rest, shown] : seen)
                    ASSERT_EQ(shown, "Player " + std::to_string(((rest % players) + players) % players))
                        << "at rest " << rest;
            }
        }
    }
}

}  // namespace testsupport
