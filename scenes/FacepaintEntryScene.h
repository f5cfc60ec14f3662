#pragma once
// Build index 1, the facepaint entry scene: the splash picture "SplashImage", the splash label
// tagged "splash", the consent popup "PopUp" (hidden) with its Popup behaviour, the loading
// overlay (LoadingScreen), the error panel (NextSceneLoader, hidden; ShowError is an entry point
// nothing in the scene calls), the warning panel "WarningPanel" tagged "warning" on top of
// everything (hidden, its label and a back button bound to the live GameManager's Back), the
// GameManager with its warning panel, and the scene's Config holder and LanguageManager (the
// popup fetches the configuration).
#include "engine/core/Engine.h"

namespace qorvote::scenes {

void BuildFacepaintEntryScene();
void AddFacepaintEntryScene(engine::SceneRegistry& registry);

}  // namespace qorvote::scenes
