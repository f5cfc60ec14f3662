#pragma once
// Scene 5, the third feature: its shooter leaderboard (back leaves the module, play again opens
// the scene afresh), the player's share card with the camera that draws it and a share button,
// and a turning badge whose label stays upright.
#include "engine/core/Engine.h"

namespace qorvote::scenes {

// The card's size on the screen and of the picture its camera draws (one to one).
inline constexpr float kShareCardWidth = 840, kShareCardHeight = 480;

void BuildThirdFeatureScene();
void AddThirdFeatureScene(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
