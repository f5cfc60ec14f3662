#pragma once
// The three game figures a share card shows.
#include <cstdint>

namespace qorvote {

struct ShareCardModel {
    int32_t Score = 0;
    int32_t BestStreak = 0;
    int32_t HighScore = 0;
};

}  // namespace qorvote
