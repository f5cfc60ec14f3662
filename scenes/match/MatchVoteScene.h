#pragma once
// Scene 3, the match vote: the headline bar over five full-screen panels (results, voting,
// leaderboard, rewards, instructions), the onboarding screen and the black loading cover, with
// the scene's data objects and the canvas controller that runs it.
#include "engine/core/Engine.h"
#include "module/common/SceneIndices.h"

namespace qorvote::scenes {

// The family of the scene's font (fonts-roboto-unhinted).
inline constexpr const char* kMatchVoteFont = "Roboto Condensed";

void BuildMatchVoteScene();
void AddMatchVoteScene(engine::SceneRegistry& registry, int buildIndex = SceneIndex::MatchVote);

}  // namespace qorvote::scenes
