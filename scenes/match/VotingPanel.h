#pragma once
// The voting panel's widgets, built into a panel object that already carries its canvas group and
// its VotingScreen (what BuildVotingPanel does inside the match-vote scene; tests build it into a
// scene of their own). The scene's shared behaviours (configuration, language, dispatcher) are
// reached through their instances.
//
// Layout: the week label under the headline; the wheel with its centre on the right edge, so the
// visible arc is on the left and a card rises with the finger; the highlight marker on the arc's
// far left; the load zone out of sight, halfway between cards 5 and 6 at rest; the vote bar and
// the snack bar at the bottom; the confirmation window over everything.
#include "engine/core/GameObject.h"

namespace qorvote {
class VotingScreen;
}

namespace qorvote::scenes {

// The wheel's radius and the cards' layout for the current screen.
struct VotingWheelGeometry {
    float radius;
    static VotingWheelGeometry ForScreen(int width, int height);
};

void BuildVotingPanelContent(engine::GameObject& panel, VotingScreen& screen);

}  // namespace qorvote::scenes
