#include "module/leaderboard/LeaderboardScreen.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

// The panel stays empty until its screen is built.
void BuildLeaderboardPanel(const MatchVotePanelContext& context, LeaderboardScreen& screen) {}

}  // namespace qorvote::scenes
