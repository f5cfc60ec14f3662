#include "module/results/RewardsScreen.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

// The panel stays empty until its screen is built.
void BuildRewardsPanel(const MatchVotePanelContext& context, RewardsScreen& screen) {}

}  // namespace qorvote::scenes
