#pragma once
// Where a rect transform lands on the screen, as a 2D affine map from the object's own space
// (pivot at the origin) to screen pixels (origin lower-left, y up). Built from TransformPoint,
// so parents' rotations and scales apply, and a turn about x or y shows as the flattened picture
// the screen would show. Drawing, hit-testing and the trigger boxes all use this one map, so what
// is seen is what is hit.
//
//   engine::Affine2D m = engine::LocalToScreen(card.transform());
//   engine::Vec2 centre = m.Apply(card.transform().rect().center());
#include <array>
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class RectTransform;

struct Affine2D {
    // x' = a x + c y + tx ;  y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    // Nothing when the map flattens the plane to a line (an object turned edge-on).
    std::optional<Affine2D> Inverse() const;
};

// An object's local-to-world map in 3D (rotation and scale columns, then the position), so a walk
// down the tree composes one matrix per object instead of re-walking the parents for each point.
struct WorldMatrix {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static WorldMatrix Of(const RectTransform& t);                               // walks the parents
    static WorldMatrix Child(const WorldMatrix& parent, const RectTransform& t);  // parent's known
    Affine2D ToScreen() const { return {m[0][0], m[1][0], m[0][1], m[1][1], m[0][3], m[1][3]}; }
};

Affine2D LocalToScreen(const RectTransform& t);

// The four corners of a local rectangle on the screen: lower-left, upper-left, upper-right,
// lower-right (in local terms).
std::array<Vec2, 4> ScreenCorners(const Affine2D& m, const Rect& local);

// True when the screen point falls inside the object's rectangle.
bool ScreenPointInRect(const RectTransform& t, Vec2 screenPoint);
bool ScreenPointInRect(const Affine2D& localToScreen, const Rect& local, Vec2 screenPoint);

}  // namespace engine
