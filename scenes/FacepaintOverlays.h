#pragma once
// The camera scene's permission warning (CameraPermission) over everything, shown while neither
// the storage nor the camera permission is granted.
#include "engine/core/GameObject.h"

namespace qorvote::scenes {

void AddCameraSceneOverlays(engine::GameObject& canvas);

}  // namespace qorvote::scenes
