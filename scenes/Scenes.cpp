/*
 * Gathers the scene builders' registrations into a single call.
 */
#include "scenes/Scenes.h"

#include "scenes/DispatcherScene.h"
#include "scenes/FacepaintCameraScene.h"
#include "scenes/FacepaintEntryScene.h"
#include "scenes/ThirdFeatureScene.h"
#include "scenes/match/MatchVoteScene.h"
#include "scenes/season/SeasonVoteScene.h"

namespace qorvote::scenes {

// Fills the caller's registry in place, dispatcher first. A new scene needs its header included
// above and its own call here.
void AddScenes(engine::SceneRegistry& registry) {
    AddDispatcherScene(registry);
    AddFacepaintEntryScene(registry);
    AddFacepaintCameraScene(registry);
    AddMatchVoteScene(registry);
    AddSeasonVoteScene(registry);
    AddThirdFeatureScene(registry);
}

}  // namespace qorvote::scenes
