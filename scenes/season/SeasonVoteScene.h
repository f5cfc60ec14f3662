#pragma once
// Scene 4, the season vote: the background picture, the voting panel with the wheel and the
// sponsor picture, the instruction screen with its picture over it, the headline bar with back and
// the menu, and the loading cover over everything, with the scene's data objects and the shell
// that runs it.
#include "engine/core/Engine.h"
#include "module/common/SceneIndices.h"

namespace qorvote::scenes {

void BuildSeasonVoteScene();
void AddSeasonVoteScene(engine::SceneRegistry& registry, int buildIndex = SceneIndex::SeasonVote);

}  // namespace qorvote::scenes
