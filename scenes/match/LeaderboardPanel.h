#pragma once
// The leaderboard panel's widgets and the sharing popup over them, on their own so that a test can
// build the panel without the rest of the match-vote scene.
#include <string>

#include "engine/core/GameObject.h"
#include "scenes/Layout.h"

namespace qorvote {
class LeaderboardScreen;
class PrefrencesPopUpScreen;
}  // namespace qorvote

namespace qorvote::scenes {

// Fills `panel` (full screen, with its canvas group and `screen`) within its `content` box: the tab
// bar, the two tables, the cover, the settings button, the notice, and last the popup (hidden,
// over the whole screen), which it returns. The user-score rows, made later by the list, take
// `rowFont` when one is given (the font the scene's controller gives every label it finds).
PrefrencesPopUpScreen& BuildLeaderboardWidgets(engine::GameObject& panel, LeaderboardScreen& screen,
                                               Box content = Box::Full(), std::string rowFont = {});

}  // namespace qorvote::scenes
