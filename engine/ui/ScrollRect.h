#pragma once
// A scroll view: dragging anywhere over it (or over its children that do not take the drag
// themselves) moves `content` with the finger, along the allowed axes. With movementType Clamped
// the content never leaves the viewport's edges (content smaller than the viewport stays where
// its pivot puts it). A disabled scroll view does not move and lets the drag go to its parents.
// The viewport (default: the scroll view's own rect) is usually given a RectMask2D.
//
//   auto& scroll = view.AddComponent<engine::ScrollRect>();
//   scroll.content = &contentObject.transform();
//   scroll.horizontal = false;
//   scroll.onValueChanged.Add(*this, [this](engine::Vec2 p) { ... });   // normalized position
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Raised with the normalized position whenever the content moved.
    Event<Vec2> onValueChanged;

    // 0 = content at its left / bottom end, 1 = at its right / top end.
    Vec2 normalizedPosition() const;
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnDisable() override { dragging_ = false; }

    // Moves the content by `offset` (viewport units) within the bounds.
    void MoveContent(Vec2 offset);

private:
    RectTransform& View() const;
    // Content bounds in the viewport's space, and the correction that brings them inside.
    Rect ContentBounds() const;
    Vec2 ClampOffset(Vec2 contentPos) const;
    Vec2 ScreenToViewDelta(Vec2 screenDelta) const;
    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
};

}  // namespace engine
