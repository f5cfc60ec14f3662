#pragma once
// A 2D collider: a shape placed by its object's transform in screen space (parents' rotations and
// scales apply, so a card on a turning wheel moves through fixed zones). While it is enabled and its
// object active it takes part in the trigger contacts of Physics2D. Disabling it, deactivating its
// object or destroying it ends its contacts at once with an exit.
//
//   auto& zone = marker.AddComponent<engine::BoxCollider2D>();
//   zone.size = {200, 260}; zone.isTrigger = true;
#include <array>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Behaviour {
public:
    Vec2 offset;
    bool isTrigger = false;

    Collider2D();
    ~Collider2D() override;

    // The shape's corners on the screen (a convex quad; a box turned and scaled by its parents).
    virtual std::array<Vec2, 4> ScreenCorners() const = 0;
    uint32_t id() const { return id_; }
    bool registered() const { return registered_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint32_t id_;
    bool registered_ = false;
};

}  // namespace engine
