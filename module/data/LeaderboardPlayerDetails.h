#pragma once
// One row of the player leaderboard, computed from the feed (never read from text): the number of
// games in which the player had the most votes. A value record, copied.
#include <cstdint>
#include <string>

namespace qorvote {

struct LeaderboardPlayerDetails {
    std::string Name;        // from the player's first winning game
    std::string PlayerID;    // unique within one computed list
    std::string HeadShotURL; // from that same first game
    int32_t Score = 0;

    bool operator==(const LeaderboardPlayerDetails&) const = default;
};

}  // namespace qorvote
