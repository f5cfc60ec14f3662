#pragma once
// Build index 1, the facepaint entry scene: the splash picture "SplashImage", the splash label
// tagged "splash", the warning panel "WarningPanel" tagged "warning" (hidden canvas group, its
// label and a back button bound to GameManager::Back), the consent popup's objects (hidden; its
// behaviour comes with the popup), and the GameManager with its warning panel set.
#include "engine/core/Engine.h"

namespace qorvote::scenes {

inline constexpr int kFacepaintEntrySceneIndex = 1;

void BuildFacepaintEntryScene();
void AddFacepaintEntryScene(engine::SceneRegistry& registry, int buildIndex = kFacepaintEntrySceneIndex);

}  // namespace qorvote::scenes
