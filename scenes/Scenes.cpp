#include "scenes/Scenes.h"

#include "scenes/DispatcherScene.h"
#include "scenes/FacepaintCameraScene.h"
#include "scenes/FacepaintEntryScene.h"

namespace qorvote::scenes {

void AddScenes(engine::SceneRegistry& registry) {
    AddDispatcherScene(registry);
    AddFacepaintEntryScene(registry);
    AddFacepaintCameraScene(registry);
}

}  // namespace qorvote::scenes
