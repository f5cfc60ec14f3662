// A division's team list ("teams.txt"): each line's team name, as the team picker reads it, and
// the file name its logo copy gets on the device (never a path out of the logo folder). Run with
// fuzz/dict/team_list.dict, the pieces such lines are made of.
#include <cstdint>

#include "engine/formats/FileName.h"
#include "fuzz/FuzzSupport.h"
#include "module/facepaint/DivisionSelector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (std::string_view line : fuzz::Lines(fuzz::Text(data, size))) {
        std::string team = qorvote::DivisionSelector::TeamNameOf(std::string(line));
        fuzz::Check(team.size() <= line.size(), "a team name longer than its line");
        fuzz::Check(team.find('_') == std::string::npos, "a team name with its separator");
        if (auto name = engine::SafeFileName(team)) {
            fuzz::Check(!name->empty() && *name != "." && *name != "..", "a logo file name that is a folder");
            fuzz::Check(name->find('/') == std::string::npos && name->find('\\') == std::string::npos,
                        "a logo file name with a path in it");
        }
    }
    return 0;
}
