#pragma once
// The 2D trigger contacts. After each fixed step's FixedUpdate (the engine's Physics stage) every
// pair of enabled colliders on different active objects, at least one of them a trigger, is tested
// for overlap of their exact shapes (separating axes on the turned boxes; touching edges do not
// count). Then, in this order:
//   1. pairs that stopped overlapping: OnTriggerExit2D,
//   2. pairs that began overlapping: OnTriggerEnter2D,
//   3. pairs that overlapped in the previous step too: OnTriggerStay2D,
// each to every active, enabled behaviour on both objects, with the other side's collider. A
// collider that is disabled, deactivated or destroyed ends its contacts at once: the exit goes to
// the other side, and to its own side when its object is still active.
//
//   engine::Physics2D physics(engine);          // installs itself into the Physics stage
//   bool touching = physics.IsTouching(card, zone);
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class Collider2D;

class Physics2D : public EngineSystem<Physics2D> {
public:
    explicit Physics2D(Engine& engine);

    // One contact update (what each fixed step runs).
    void Step();

    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    int contactCount() const { return static_cast<int>(contacts_.size()); }

    // Exact overlap of two convex quads (corners in order around the shape).
    static bool Overlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b);
    static bool Overlap(const Collider2D& a, const Collider2D& b);

    // Called by a collider that leaves the simulation.
    void EndContacts(Collider2D& c);
    // Every enabled collider on an active object (the collider registry).
    static const std::vector<Collider2D*>& Colliders();

private:
    friend class Collider2D;
    struct Contact {
        Ref<Collider2D> a, b;
    };
    static uint64_t Key(const Collider2D& a, const Collider2D& b);
    static void Deliver(int kind, Collider2D& self, Collider2D& other);
    void DeliverPair(int kind, Collider2D& a, Collider2D& b);

    std::map<uint64_t, Contact> contacts_;
};

}  // namespace engine
