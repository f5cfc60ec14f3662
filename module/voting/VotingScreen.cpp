#include "module/voting/VotingScreen.h"

namespace qorvote {

void VotingScreen::SetTargetName(const std::string& target) {
    gameID = target;
    targetName = target;
}

}  // namespace qorvote
