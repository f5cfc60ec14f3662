#include "scenes/Scenes.h"

#include "scenes/DispatcherScene.h"

namespace qorvote::scenes {

void AddScenes(engine::SceneRegistry& registry) {
    AddDispatcherScene(registry);
}

}  // namespace qorvote::scenes
