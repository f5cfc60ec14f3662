/*
 * Keeps one shared list of enabled cameras in enabling order; enabling again moves a camera to the
 * end, and each change also drops entries whose camera is gone.
 */
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

void Camera::OnEnable() {
    std::erase_if(enabled_, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
    enabled_.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(enabled_, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

void Camera::OnDestroy() { OnDisable(); }

std::vector<Camera*> Camera::Enabled() {
    std::vector<Camera*> out;
    for (auto& c : enabled_)
        if (c) out.push_back(c.get());
    return out;
}

}  // namespace engine
