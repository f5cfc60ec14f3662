#pragma once
// A box collider: a rectangle of `size` centred on the object's pivot plus `offset`, in the
// object's own space (so scaled and turned with it).
//
//   auto& box = card.AddComponent<engine::BoxCollider2D>();
//   box.size = card.transform().rect().size();
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{100, 100};

    std::array<Vec2, 4> ScreenCorners() const override;
};

}  // namespace engine
