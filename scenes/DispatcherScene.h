#pragma once
// Build index 0, the dispatcher scene: a full-screen warning panel (hidden until the dispatcher
// shows it) with its label and a back button bound to SceneDispatcher::Back, a dialog that
// nothing opens, the SceneDispatcher with its references, and the scene's Config holder (for
// the dispatcher's GetConfig entry point).
#include <string>

#include "engine/core/Engine.h"

namespace qorvote::scenes {

// The label's own text in the user's language, kept for locales other than English and Spanish.
std::string DispatcherSceneLabel();

void BuildDispatcherScene();
void AddDispatcherScene(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
