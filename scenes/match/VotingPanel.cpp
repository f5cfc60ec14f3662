#include "module/voting/VotingScreen.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

// The panel stays empty until its screen is built.
void BuildVotingPanel(const MatchVotePanelContext& context, VotingScreen& screen) {}

}  // namespace qorvote::scenes
