#pragma once
// The voting panel's widgets, built into a panel object that already carries its canvas group and
// its VotingScreen (what BuildVotingPanel does inside the match-vote scene; tests build it into a
// scene of their own). The scene's shared behaviours (configuration, language, dispatcher) are
// reached through their instances.
//
// Layout, inside `content` (the screen below the headline bar): the week label on top; the wheel
// with its centre on the right edge, so the visible arc is on the left and a card rises with the
// finger; the highlight marker on the arc's far left; the load zone out of sight, halfway between
// cards 5 and 6 at rest; the snack bar and the vote bar at the bottom; the confirmation window
// over everything.
#include "engine/core/GameObject.h"
#include "scenes/Layout.h"

namespace qorvote {
class VotingScreen;
}

namespace qorvote::scenes {

// The wheel's radius in pixels for a screen: wide enough to fan the cards out, low enough to
// leave the week label and the bars free.
float VotingWheelRadius(int screenWidth, int screenHeight);

void BuildVotingPanelContent(engine::GameObject& panel, VotingScreen& screen, Box content = Box::Full());

}  // namespace qorvote::scenes
