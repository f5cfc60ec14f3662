#pragma once
// Base of everything the engine owns (game objects, components, assets).
// Each object carries a small shared "life" record; handles (engine::Ref) and every callback the
// engine keeps for an object (events, routines, timed calls, tweens, main-thread posts) hold that
// record and check it before touching the object. The record is marked dead when the object is
// really destroyed (at the end of the frame for a deferred Destroy), so nothing reaches a destroyed
// object, and a handle to it compares equal to null.
#include <memory>
#include <string>

namespace engine {

struct Life {
    bool alive = true;
};
using LifeToken = std::shared_ptr<Life>;
using WeakLife = std::shared_ptr<const Life>;

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsAlive() const { return life_->alive; }
    WeakLife Token() const { return life_; }

private:
    friend class Engine;
    // Called by the engine when the object is really destroyed.
    void MarkDead() { life_->alive = false; }

    LifeToken life_ = std::make_shared<Life>();
};

inline Object::~Object() { life_->alive = false; }

}  // namespace engine
