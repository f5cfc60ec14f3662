#pragma once
// The results panel's pieces, one builder each: a results card on the wheel, the tied-winners
// popup with its row template, and the prize popup. The results panel puts them together; tests
// build them alone.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Texture.h"
#include "scenes/Layout.h"

namespace qorvote {
class MatchCardView;
class MultipleWinnerView;
class PrizePopupView;
class RewardsScreen;
}  // namespace qorvote

namespace qorvote::scenes {

// The wheel's radius and the cards' size, in pixels.
inline constexpr float kResultsWheelRadius = 1350;
inline constexpr float kMatchCardWidth = 820, kMatchCardHeight = 380;

// Card `index` (0 to 11) on `wheel`, 30 degrees apart clockwise from the left of the wheel's
// centre, upright at angle 0; its load-zone collider sits at its centre.
MatchCardView& BuildMatchCard(engine::GameObject& wheel, int index);

// The row template "Prefab/WinnerRow" that the tied-winners popup copies.
void RegisterWinnerRowTemplate(engine::Engine& engine);
// The tied-winners popup over `parent`, closed; its close control calls HideMultipleWinner.
MultipleWinnerView& BuildWinnersPopup(engine::GameObject& parent);
// The prize popup over `parent`, closed: title, picture (a tap opens the prize's page), close.
PrizePopupView& BuildPrizePopup(engine::GameObject& parent);

// The rewards panel's two prize pictures (hidden until a game is live), tied to `screen`.
// `content` is the part of the panel below the headline bar.
void BuildRewardsPictures(engine::GameObject& panel, Box content, RewardsScreen& screen);

// Plain pictures the scene draws itself: a filled texture, and a disc on a clear ground.
engine::TexturePtr SolidTexture(int w, int h, engine::Color color, const char* name);
engine::TexturePtr DiscTexture(int size, engine::Color color, const char* name);

}  // namespace qorvote::scenes
