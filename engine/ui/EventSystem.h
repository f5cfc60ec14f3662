#pragma once
// The event system: turns this frame's pointer events into press, release, click, enter / exit,
// drag begin / drag / drag end and select events on the UI (see EventHandlers.h for the routing).
//
// Hit-testing goes from the top of the drawing order down: roots in order, each object before its
// children, siblings in order, so the last drawn is hit first. An object can be hit when it is
// active, has an enabled Graphic with raycastTarget on, lies under the pointer (its rect, turned
// and scaled with its parents), is inside every RectMask2D above it, and every canvas group above
// it blocks raycasts. Canvas groups that are not interactable do not stop hits; they turn off the
// buttons below them.
//
// Runs in the engine's Events stage (after the fixed steps, before Update). Adds itself to the
// engine on construction and removes itself on destruction.
//
//   engine::InputSystem input(engine);
//   engine::EventSystem events(engine, input);
//   GameObject* top = events.Raycast({540, 960});
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Engine;
class GameObject;
class RectTransform;

class EventSystem : public EngineSystem<EventSystem> {
public:
    EventSystem(Engine& engine, InputSystem& input);

    // Movement in pixels from the press before a drag begins.
    float pixelDragThreshold = 10;

    // The topmost object that catches a touch at the screen point, or null.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Every object that would catch it, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // Whether a pointer is down over a UI object that caught it (scripts that ignore touches on UI).
    bool IsPointerOverGameObject(int pointerId = 0) const;

    // Handles one pointer event now; the Events stage calls it for each of the frame's events.
    void Process(const PointerEvent& e);
    void ProcessFrame();

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> enter;
        bool down = false;
        bool eligibleForClick = false;
    };
    void Press(PointerState& s, Vec2 p);
    void Move(PointerState& s, Vec2 p);
    void Release(PointerState& s, Vec2 p);
    void UpdateHover(PointerState& s, GameObject* over);

    Engine& engine_;
    InputSystem& input_;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
};

// Event plumbing shared with the components: the nearest object at or above `go` that has an
// active handler of type I, and the delivery of an event to every such handler on one object.
namespace events {
template <class I>
GameObject* GetEventHandler(GameObject* go);
template <class I>
bool HasHandler(const GameObject& go);
}  // namespace events

}  // namespace engine

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::events {

template <class I>
bool Receives(const Component& c) {
    if (!dynamic_cast<const I*>(&c)) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->isActiveAndEnabled();
    return c.gameObject().activeInHierarchy();
}

template <class I>
bool HasHandler(const GameObject& go) {
    if (!go.IsAlive() || !go.activeInHierarchy() || go.destroyPending()) return false;
    for (auto& c : go.components())
        if (Receives<I>(*c)) return true;
    return false;
}

template <class I>
GameObject* GetEventHandler(GameObject* go) {
    for (; go; go = go->parentObject())
        if (HasHandler<I>(*go)) return go;
    return nullptr;
}

// Calls `f(handler)` for each active handler of type I on `go`; true when there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& f) {
    if (!go || !HasHandler<I>(*go)) return false;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (Receives<I>(*c)) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t && Receives<I>(*t)) f(*dynamic_cast<I*>(t.get()));
    return true;
}

}  // namespace engine::events
