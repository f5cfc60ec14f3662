#include "engine/ui/UiGeometry.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

std::optional<Affine2D> Affine2D::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    Affine2D r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Affine2D LocalToScreen(const RectTransform& t) {
    Vec3 o = t.TransformPoint({0, 0, 0});
    Vec3 ex = t.TransformPoint({1, 0, 0});
    Vec3 ey = t.TransformPoint({0, 1, 0});
    Affine2D m;
    m.a = ex.x - o.x;
    m.b = ex.y - o.y;
    m.c = ey.x - o.x;
    m.d = ey.y - o.y;
    m.tx = o.x;
    m.ty = o.y;
    return m;
}

std::array<Vec2, 4> ScreenCorners(const Affine2D& m, const Rect& r) {
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.xMax(), r.yMin()})};
}

bool ScreenPointInRect(const RectTransform& t, Vec2 p) {
    auto inv = LocalToScreen(t).Inverse();
    if (!inv) return false;
    Vec2 local = inv->Apply(p);
    Rect r = t.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
