// A division's team list ("teams.txt"): each line's team name, as the team picker reads it.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "module/facepaint/DivisionSelector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (std::string_view line : fuzz::Lines(fuzz::Text(data, size))) {
        std::string team = qorvote::DivisionSelector::TeamNameOf(std::string(line));
        fuzz::Check(team.size() <= line.size(), "a team name longer than its line");
    }
    return 0;
}
