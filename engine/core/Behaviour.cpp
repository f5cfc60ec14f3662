/*
 * Forwards a behaviour's requests to the current Engine, which holds the routines, timed calls and
 * tick lists; the behaviour itself keeps only flags. An engine must be running, since
 * Engine::Current() aborts without one.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, because OnBehaviourEnabledChanged() reads the new value to
    // choose between OnEnable and OnDisable.
    enabled_ = on;
    Engine::Current().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

// The base tick hooks run only for behaviours that do not override them: they take the
// behaviour off that tick list.
void Behaviour::Update() {
    // Only the flag changes here. The engine is walking the list during this call, so it removes
    // the entry after the walk.
    wantsUpdate_ = false;
    Engine::Current().MarkTickListsDirty();
}
void Behaviour::FixedUpdate() {
    wantsFixed_ = false;
    Engine::Current().MarkTickListsDirty();
}
void Behaviour::LateUpdate() {
    wantsLate_ = false;
    Engine::Current().MarkTickListsDirty();
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        LogError("Routine couldn't be started because the game object '" + gameObject().name + "' is inactive!");
        // Zero tells the caller that no routine was started.
        return 0;
    }
    return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) { Engine::Current().routines().Stop(*this, id); }
void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(*this); }
bool Behaviour::IsRoutineRunning(RoutineId id) const { return Engine::Current().routines().IsRunning(id); }

void Behaviour::Invoke(std::string name, double delay, std::function<void()> call) {
    auto& engine = Engine::Current();
    engine.timedCalls().Add(*this, std::move(name), engine.time(), delay, 0, false, std::move(call));
}

void Behaviour::InvokeRepeating(std::string name, double delay, double period, std::function<void()> call) {
    auto& engine = Engine::Current();
    // A period of zero or less passes false for repeating, so a period of 0 hands over the same
    // arguments as Invoke().
    engine.timedCalls().Add(*this, std::move(name), engine.time(), delay, period, period > 0, std::move(call));
}

void Behaviour::CancelInvoke(std::string_view name) { Engine::Current().timedCalls().Cancel(*this, name, false); }
// The name is left empty because the final true asks for all of this behaviour's calls.
void Behaviour::CancelInvoke() { Engine::Current().timedCalls().Cancel(*this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const {
    return Engine::Current().timedCalls().IsInvoking(*this, name, false);
}
bool Behaviour::IsInvoking() const { return Engine::Current().timedCalls().IsInvoking(*this, {}, true); }

}  // namespace engine
