#pragma once
// The voting wheel as both voting panels have it, built into a panel object that already carries
// its canvas group and its voting screen. Inside `content` (the screen below the headline bar):
// the wheel with its centre on the right edge, so the visible arc is on the left and a card rises
// with the finger; the highlight marker on the arc's far left; the load zone out of sight at
// `loadZoneAngle` (degrees on the wheel, halfway between two rest positions); the prediction
// badge; the snack bar and the vote bar at the bottom; the confirmation window over the panel.
// The card at index i rests at 180 - 30 i degrees, card 0 under the marker.
//
//   auto parts = BuildVotingWheelPanel(panel, content, 15);
//   screen.wheel = &parts.wheel;
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "scenes/Layout.h"

namespace qorvote {
class LoadPlayerCarouselCardDataTrigger;
}

namespace qorvote::scenes {

// What a voting panel's own builder adds to and wires into its screen.
struct VotingWheelPanel {
    engine::GameObject& area;  // the content area, for the panel's own widgets
    engine::RectTransform& wheel;
    engine::RectTransform& carrier;  // moved to the configured height by the match vote
    engine::CanvasGroup& snackBar;
    engine::Text& snackBarText;
    LoadPlayerCarouselCardDataTrigger& loadZone;
};

// The wheel's radius in pixels for a screen: wide enough to fan the cards out, low enough to
// leave the top of the content and the bars free.
float VotingWheelRadius(int screenWidth, int screenHeight);

VotingWheelPanel BuildVotingWheelPanel(engine::GameObject& panel, Box content, float loadZoneAngle);

}  // namespace qorvote::scenes
