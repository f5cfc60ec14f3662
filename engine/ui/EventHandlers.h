#pragma once
// The pointer events the event system delivers, and the small interfaces a component implements
// to receive them. A component receives an event only while it is enabled (for behaviours) and
// its object is active.
//
// Routing (as the event system does it):
// - press: to the topmost raycast target under the pointer, or the nearest parent with a press
//   (or else click) handler; that object is "the pressed object";
// - release: to the pressed object; click: to the pressed object when the release happens over it
//   (over the same click handler) and no other object took the drag;
// - drag begin / drag / drag end: to the nearest drag handler at or above the object under the
//   press, once the pointer has moved pixelDragThreshold pixels; every later movement goes to that
//   object wherever the pointer is. When the drag goes to another object than the pressed one, the
//   pressed one gets its release at drag begin and no click.
// - enter / exit: objects under the pointer while it is down (a touch screen has no hover);
// - select / deselect: a button becomes selected when pressed, until something else is pressed.
//
// Positions and deltas are screen pixels, origin lower-left, y up.
//
//   class Wheel : public engine::Behaviour, public engine::IDragHandler {
//       void OnDrag(engine::PointerEventData& e) override { Turn(e.delta.y / 10); }
//   };
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // now
    Vec2 delta;          // movement since the previous event of this pointer
    Vec2 pressPosition;  // where the press happened
    bool dragging = false;
    Ref<GameObject> pointerPress;    // the pressed object
    Ref<GameObject> pointerDrag;     // the object taking the drag
    Ref<GameObject> pointerCurrentRaycast;  // what is under the pointer now
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect() = 0;
};

}  // namespace engine
