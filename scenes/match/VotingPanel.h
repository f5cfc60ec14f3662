#pragma once
// The match vote's voting panel: the voting wheel (scenes/VotingWheelPanel.h) with the week label
// on top, wired into its VotingScreen. Built into a panel object that already carries its canvas
// group and its screen (what BuildVotingPanel does inside the match-vote scene; tests build it
// into a scene of their own). The load zone lies halfway between cards 5 and 6 at rest, where the
// two ends of the screen's window of players meet.
#include "engine/core/GameObject.h"
#include "scenes/Layout.h"

namespace qorvote {
class VotingScreen;
}

namespace qorvote::scenes {

void BuildVotingPanelContent(engine::GameObject& panel, VotingScreen& screen, Box content = Box::Full());

}  // namespace qorvote::scenes
