#pragma once
// The division and team picker scene, and the picker build: a build whose first scene is the
// picker, so that the team continue button ("next scene by index") opens the content download
// scene. The picker build orders its scenes:
//   0 the picker, 1 the facepaint entry scene (content download and splash), 2 the camera scene.
// The standard build keeps the dispatcher at 0 and has no picker.
#include "engine/core/Engine.h"

namespace qorvote::scenes {

void RegisterTeamLogoTemplate(engine::Engine& engine);
void BuildTeamPickerScene();
// Adds the picker at 0 and the two facepaint scenes at 1 and 2.
void AddPickerBuild(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
