#pragma once
// How each of the engine's systems (input, physics, events, drawing) joins an engine, the one way
// for all four: on construction it adds its frame stage to the engine and becomes its kind's
// Current(); on destruction it leaves the engine (while that engine is still the current one) and
// the one of its kind made before it is current again.
//
//   class Physics2D : public EngineSystem<Physics2D> {
//   public:
//       explicit Physics2D(Engine& engine) : EngineSystem(engine, FrameStage::Physics, [this] { Step(); }) {}
//   };
//   if (Physics2D* physics = Physics2D::Current()) ...
#include <functional>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

template <class T>
class EngineSystem {
public:
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;

    // The one of this kind made last that still lives (nullptr when none does).
    static T* Current() { return current_; }

protected:
    // `stage` runs once a frame from the engine's Step; it may use the derived system's members,
    // which exist by the first frame.
    EngineSystem(Engine& engine, FrameStage stage, std::function<void()> stage_run)
        : host_(engine), self_(static_cast<T*>(this)), previous_(current_) {
        systemId_ = host_.AddSystem(stage, std::move(stage_run));
        current_ = self_;
    }
    ~EngineSystem() {
        if (Engine::HasCurrent() && &Engine::Current() == &host_) host_.RemoveSystem(systemId_);
        if (current_ == self_) current_ = previous_;
    }

private:
    Engine& host_;
    T* self_;
    T* previous_;
    int systemId_ = 0;
    static inline T* current_ = nullptr;
};

}  // namespace engine
