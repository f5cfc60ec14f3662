/*
 * Keeps the list of enabled colliders that Physics2D walks on each step. OnEnable and OnDisable
 * add and remove the collider, with registered_ guarding against double entries, and OnDisable
 * also ends its open contacts.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace detail {
std::vector<Collider2D*>& ColliderRegistry() {
    static std::vector<Collider2D*> all;
    return all;
}
}  // namespace detail

namespace {
// Ids order the two colliders of a pair and form its key in Physics2D.
uint32_t gNextId = 1;
}

Collider2D::Collider2D() : id_(gNextId++) {}

Collider2D::~Collider2D() {
    // Keeps a dead pointer out of the list if OnDisable has not run.
    if (registered_) std::erase(detail::ColliderRegistry(), this);
}

void Collider2D::OnEnable() {
    if (registered_) return;
    registered_ = true;
    detail::ColliderRegistry().push_back(this);
}

void Collider2D::OnDisable() {
    if (!registered_) return;
    // Cleared before the exit callbacks run, so they see this collider as already off.
    registered_ = false;
    std::erase(detail::ColliderRegistry(), this);
    if (auto* p = Physics2D::Current()) p->EndContacts(*this);
}

std::array<Vec2, 4> BoxCollider2D::ScreenCorners() const {
    // The box is centred on offset: size 100 at offset 0 spans -50 to 50.
    Rect box{offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
    return engine::ScreenCorners(LocalToScreen(transform()), box);
}

}  // namespace engine
