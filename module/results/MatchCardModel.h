#pragma once
// One started game of the feed as a results card shows it.
#include <optional>
#include <string>
#include <vector>

#include "module/results/Winners.h"

namespace qorvote {

struct MatchCardModel {
    int CardIndex = 0;           // the game's index in the screen's list, set by the load zone
    std::string TargetName;
    std::string GameNumber;      // the target name again
    std::string Title;           // the target name again; the card shows it
    std::string homeTeam;
    std::string awayTeam;
    std::string GameId;
    std::string HomeTeamURL;     // logo addresses, as the data service caches them
    std::string AwayTeamURL;
    std::string YourAnswer;      // the user's player; empty when none
    std::optional<std::vector<::qorvote::Winners>> Winners;  // none for future games
    bool isVotingDone = false;   // voting is over
    bool isLiveGame = false;
    bool IsLiveButVoted = false; // live, and this device's vote was accepted
    bool isFutureGame = false;   // never shown
};

}  // namespace qorvote
