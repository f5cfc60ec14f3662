/*
 * Turns drags and requested scroll positions into a new anchoredPosition for the content. Both
 * routes end in MoveContent, which places the content, measures it against the viewport and adds
 * the correction. Measuring reads the content's current transform in the viewport's local space,
 * so the content has to be moved before it is measured.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

RectTransform& ScrollRect::View() const { return viewport ? *viewport : transform(); }

Rect ScrollRect::ContentBounds() const {
    if (!content) return {};
    RectTransform& view = View();
    auto corners = content->GetWorldCorners();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto c : corners) {
        Vec3 v = view.InverseTransformPoint({c.x, c.y, 0});
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// How far the content must move (in viewport units) to sit inside the viewport.
static float AxisCorrection(float cMin, float cMax, float vMin, float vMax, float pivot) {
    float size = cMax - cMin, view = vMax - vMin;
    // Content smaller than the view is padded to the view's size, split by the pivot. In a view of
    // 0 to 100, content at 50 to 90 with pivot 1 counts as -10 to 90 and moves by 10 to touch the
    // upper edge.
    if (size < view) {
        float extra = view - size;
        cMin -= extra * pivot;
        cMax += extra * (1 - pivot);
    }
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0;
}

// The argument is not used: the correction comes from where the content stands now, so the caller
// sets the position first.
Vec2 ScrollRect::ClampOffset(Vec2) const {
    if (!content || movementType == MovementType::Unrestricted) return {};
    Rect c = ContentBounds();
    Rect v = View().rect();
    Vec2 fix;
    if (horizontal) fix.x = AxisCorrection(c.xMin(), c.xMax(), v.xMin(), v.xMax(), content->pivot.x);
    if (vertical) fix.y = AxisCorrection(c.yMin(), c.yMax(), v.yMin(), v.yMax(), content->pivot.y);
    return fix;
}

Vec2 ScrollRect::ScreenToViewDelta(Vec2 d) const {
    auto inv = LocalToScreen(View()).Inverse();
    if (!inv) return {};
    // Subtracting the mapped origin cancels the translation, leaving only rotation and scale to
    // act on the delta.
    Vec2 a = inv->Apply({0, 0}), b = inv->Apply(d);
    return b - a;
}

void ScrollRect::MoveContent(Vec2 offset) {
    if (!content) return;
    Vec2 before = content->anchoredPosition;
    // Viewport units to the content's parent units (they are the same space when the content is a
    // child of the viewport, as scroll views are built).
    Vec2 target = before + Vec2{horizontal ? offset.x : 0, vertical ? offset.y : 0};
    content->anchoredPosition = target;
    Vec2 fix = ClampOffset(target);
    content->anchoredPosition = target + fix;
    // Compared after the correction, so a push against an edge that ends where it began raises
    // nothing.
    if (!(content->anchoredPosition == before)) onValueChanged.Raise(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    // From the press, so the content stays under the finger (the drag threshold is not lost).
    pointerStart_ = e.pressPosition;
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content || !isActiveAndEnabled()) return;
    Vec2 moved = ScreenToViewDelta(e.position - pointerStart_);
    Vec2 wanted = contentStart_ + Vec2{horizontal ? moved.x : 0, vertical ? moved.y : 0};
    // Measured from the start of the drag, so movement lost to clamping does not add up: the
    // content moves again only once the pointer is back within range.
    MoveContent(wanted - content->anchoredPosition);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

Vec2 ScrollRect::normalizedPosition() const {
    if (!content) return {};
    Rect c = ContentBounds();
    Rect v = View().rect();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Content that fits has no range to scroll; returning here also keeps the division below
        // away from zero.
        if (cSize <= vSize) return 0.0f;
        return std::clamp((vMin - cMin) / (cSize - vSize), 0.0f, 1.0f);
    };
    return {axis(c.xMin(), c.width, v.xMin(), v.width), axis(c.yMin(), c.height, v.yMin(), v.height)};
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    Rect c = ContentBounds();
    Rect v = View().rect();
    if (c.height <= v.height) return;
    // With the view at 0 to 100 and content 300 high, a value of 0.25 puts the content's bottom at
    // -50.
    float wantMin = v.yMin() - std::clamp(value, 0.0f, 1.0f) * (c.height - v.height);
    bool h = horizontal, vert = vertical;
    // MoveContent ignores an axis that is switched off, so vertical is forced on for this call and
    // horizontal off, then both are restored.
    vertical = true;
    horizontal = false;
    MoveContent({0, wantMin - c.yMin()});
    horizontal = h;
    vertical = vert;
}

}  // namespace engine
