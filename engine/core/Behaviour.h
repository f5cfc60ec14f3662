#pragma once
// Behaviours: components with lifecycle hooks, routines and timed calls.
//
// Lifecycle: Awake when its object is first active (for objects built by a scene or a template,
// after the whole tree is built), OnEnable each time it becomes active and enabled, Start once
// before its first Update (or FixedUpdate), OnDisable, OnDestroy (only after Awake).
// Only behaviours that override Update / FixedUpdate / LateUpdate are ticked: the base versions
// tell the engine to stop calling them.
//
// Timed calls are keyed by (behaviour, name): Invoke("HideMenu", 3, [this]{ HideMenu(); }).
// They run while the behaviour lives (also when it is disabled) and end with it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;

using RoutineId = uint64_t;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

    // Routines. Starting one on an inactive object logs an error and does nothing.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Timed calls.
    void Invoke(std::string name, double delay, std::function<void()> call);
    void InvokeRepeating(std::string name, double delay, double period, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

private:
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInLifecycle_ = false;  // OnEnable called and OnDisable not since
    bool wantsUpdate_ = true, wantsFixed_ = true, wantsLate_ = true;
    bool registered_ = false;
};

}  // namespace engine
