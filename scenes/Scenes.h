#pragma once
// Every scene of the build, by build index: what the host opens and the tests run.
//
//   engine::SceneRegistry scenes;
//   qorvote::scenes::AddScenes(scenes);
//   engine.SetScenes(std::move(scenes));
//   engine.StartScene(0);   // the module always opens on the dispatcher scene
#include "engine/core/Engine.h"

namespace qorvote::scenes {

// Adds each scene builder of this folder; a scene that is not built yet is simply absent.
void AddScenes(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
