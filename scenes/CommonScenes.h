#pragma once
// The common-variant build: the same feature scenes as the module's own build, but its scene 0
// holds the common dispatcher (PelloraCommon::SceneDispatcher), which opens the third feature
// scene directly. The host chooses which build it starts.
//
//   engine::SceneRegistry scenes;
//   qorvote::scenes::AddCommonScenes(scenes);
//   engine.SetScenes(std::move(scenes));
//   engine.StartScene(0);
#include <string>

#include "engine/core/Engine.h"

namespace qorvote::scenes {

// Scene 0 of the common build: a warning panel (hidden until shown) with its label and a back
// button bound to Back, the camera-permission error screen (inactive) with its label, and the
// dispatcher with its references.
void BuildCommonDispatcherScene();
void AddCommonDispatcherScene(engine::SceneRegistry& registry);
// Every scene of the common build, by build index.
void AddCommonScenes(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
