#pragma once
// One leading player of a game, as the results card and the tied-winners popup show it.
#include <string>

namespace qorvote {

struct Winners {
    std::string Name;
    std::string Number;
    std::string VotingPercent;  // whole percent of the game's votes, digits only
    std::string Position;
    std::string HeadshotUrl;
};

}  // namespace qorvote
