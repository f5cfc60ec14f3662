#pragma once
// One candidate player as a card shows it. A voting screen builds one per valid player at every
// application of the feed; a card keeps the object it was given (shared), so a change made to that
// object shows on the card at its next once-a-second refresh.
#include <memory>
#include <optional>
#include <string>

namespace qorvote {

struct PlayerCarouselCardModel {
    int CardIndex = 0;                       // the player's index in the screen's list (load zone)
    std::string ResponseID;                  // what a vote sends
    std::string Name;
    std::string Number;
    std::string Position;
    std::optional<std::string> HeadShotURL;  // nullopt: no address given
    std::string VoteScore = "0";             // whole percent digits
    bool alreadyVoted = false;               // the score is shown
    bool IsUserVote = false;
};

using PlayerCarouselCardModelPtr = std::shared_ptr<PlayerCarouselCardModel>;

}  // namespace qorvote
