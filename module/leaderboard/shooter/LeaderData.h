#pragma once
// One entry of a game's ranked list: the rank shown is this field, not the entry's position.
#include <cstdint>
#include <string>

namespace qorvote {

struct LeaderData {
    int32_t Rank = 0;
    std::string Name;
    int32_t Score = 0;
};

}  // namespace qorvote
