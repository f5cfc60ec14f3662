/*
 * Builds the map from an object's own space to the screen and uses it for hit tests.
 * WorldMatrix::Of recurses up to the root and multiplies the local matrices on the way back, and
 * LocalToScreen flattens the result to 2D. Hit tests run the map backwards, so the point is
 * compared with a plain upright rectangle however the object is turned.
 */
#include "engine/ui/UiGeometry.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

std::optional<Affine2D> Affine2D::Inverse() const {
    float det = Determinant();
    // A tiny scale counts as flat too: 0.00001 on both axes gives 1e-10 and no inverse.
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    Affine2D r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Uses the inverted terms set above, so it must follow them. For scale 2 and shift 10, r.a is
    // 0.5 and r.tx is -5, which takes 14 back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

namespace {
WorldMatrix LocalMatrix(const RectTransform& t) {
    const Vec3 p = t.localPosition();
    const Quaternion q = t.localRotation();
    const Vec3 s = t.localScale;
    const Vec3 cols[3] = {q.Rotate({s.x, 0, 0}), q.Rotate({0, s.y, 0}), q.Rotate({0, 0, s.z})};
    WorldMatrix w;
    for (int c = 0; c < 3; ++c) w.m[0][c] = cols[c].x, w.m[1][c] = cols[c].y, w.m[2][c] = cols[c].z;
    w.m[0][3] = p.x, w.m[1][3] = p.y, w.m[2][3] = p.z;
    return w;
}
}  // namespace

WorldMatrix WorldMatrix::Child(const WorldMatrix& a, const RectTransform& t) {
    const WorldMatrix b = LocalMatrix(t);
    WorldMatrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            float v = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
            // Only the position column takes the parent's own position; the other columns are
            // directions.
            r.m[i][j] = j == 3 ? v + a.m[i][3] : v;
        }
    return r;
}

WorldMatrix WorldMatrix::Of(const RectTransform& t) {
    return t.parent() ? Child(Of(*t.parent()), t) : LocalMatrix(t);
}

Affine2D LocalToScreen(const RectTransform& t) { return WorldMatrix::Of(t).ToScreen(); }

std::array<Vec2, 4> ScreenCorners(const Affine2D& m, const Rect& r) {
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

bool ScreenPointInRect(const RectTransform& t, Vec2 p) { return ScreenPointInRect(LocalToScreen(t), t.rect(), p); }

bool ScreenPointInRect(const Affine2D& m, const Rect& r, Vec2 p) {
    auto inv = m.Inverse();
    if (!inv) return false;
    Vec2 local = inv->Apply(p);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
