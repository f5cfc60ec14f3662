#include "module/results/AllResultScreen.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

// The panel stays empty until its screen is built.
void BuildResultsPanel(const MatchVotePanelContext& context, AllResultScreen& screen) {}

}  // namespace qorvote::scenes
