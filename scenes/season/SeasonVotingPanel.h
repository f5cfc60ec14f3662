#pragma once
// The season vote's voting panel: the voting wheel (scenes/VotingWheelPanel.h) with the sponsor
// picture on top, wired into its VotingScreenPots. The load zone lies halfway between cards 6 and
// 7 at rest: the screen's one index starts on card 6, so the cards that pass the zone turning the
// usual way (the finger moving down) take players 7, 8, ... in order.
#include <string>

#include "engine/core/GameObject.h"
#include "scenes/Layout.h"

namespace qorvote {
class VotingScreenPots;
}

namespace qorvote::scenes {

// `sponsorUrl`: the address a tap on the sponsor picture opens.
void BuildSeasonVotingPanelContent(engine::GameObject& panel, VotingScreenPots& screen, Box content,
                                   std::string sponsorUrl);

}  // namespace qorvote::scenes
