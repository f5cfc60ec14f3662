/*
 * Converts between local and world space by walking the parent chain, edits sibling order, and
 * derives UI rectangles from anchors, pivot and size. Nothing is cached, so each query reflects
 * the current fields of the object and its ancestors. RectTransform overrides the local position
 * with one computed from its layout, and the shared conversions in Transform pick that up through
 * the virtual calls.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Quaternion Transform::rotation() const {
    Quaternion q = localRotation();
    // Goes from child to root, so each ancestor's rotation is multiplied on the left.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation() * q;
    return q;
}

void Transform::SetRotation(Quaternion world) {
    // World is parent times local, so the parent's inverse on the left leaves the local rotation.
    if (parent_) world = parent_->rotation().Inverse() * world;
    SetLocalRotation(world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    // Multiplies scales per axis and ignores rotation, so under rotated, unevenly scaled parents
    // it is only an approximation.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // The order is scale, rotate, translate, then the parent's space; InverseTransformPoint undoes
    // it in reverse.
    Vec3 p = localPosition() + localRotation().Rotate(Vec3::Scale(local, localScale));
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation().Inverse().Rotate(p - localPosition());
    // An axis scaled to zero has no inverse; it gives 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition()) : localPosition(); }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject().SetParentInternal(static_cast<RectTransform*>(newParent), worldPositionStays);
}

// Descends one name per step and takes the first child that matches, without going back: if two
// children are called "a" and only the second holds "b", "a/b" is not found. An empty path gives
// null, and a trailing slash is ignored.
RectTransform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : at->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<RectTransform*>(static_cast<const RectTransform*>(at));
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Engine::Current().RootTransforms();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : Engine::Current().RootTransformsMutable();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    auto* self = *it;
    list.erase(it);
    // Clamped after the removal, so the index counts among the other siblings: moving A in [A, B,
    // C] to 2 leaves [B, C] and yields [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
}

// Relies on the clamp to turn an oversized index into the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this object, so a transform counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Rect RectTransform::ParentRect() const {
    if (auto* p = parent()) return p->rect();
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // Anchor span times parent size, plus sizeDelta: anchors 0.25 to 0.75 in a 1920-high parent
    // with sizeDelta 0 give 960.
    float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
    return Rect(-pivot.x * w, -pivot.y * h, w, h);
}

Vec3 RectTransform::localPosition() const {
    Rect pr = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction. Adding pr.x measures
    // it from the parent's pivot, which is the origin of the parent's space.
    float ax = pr.x + Lerp(anchorMin.x, anchorMax.x, pivot.x) * pr.width;
    float ay = pr.y + Lerp(anchorMin.y, anchorMax.y, pivot.y) * pr.height;
    return {ax + anchoredPosition.x, ay + anchoredPosition.y, localZ};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    // Shifts anchoredPosition by the distance still to go, which leaves anchors and size
    // untouched.
    Vec3 now = localPosition();
    anchoredPosition += Vec2(p.x - now.x, p.y - now.y);
    localZ = p.z;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}).xy(), TransformPoint({r.xMin(), r.yMax(), 0}).xy(),
            TransformPoint({r.xMax(), r.yMax(), 0}).xy(), TransformPoint({r.xMax(), r.yMin(), 0}).xy()};
}

Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Rotation or negative scale can make any corner the extreme one, so all four are compared.
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition + Vec2::Scale(sizeDelta, Vec2(1, 1) - pivot); }

void RectTransform::SetOffsets(Vec2 omin, Vec2 omax) {
    sizeDelta = omax - omin;
    // Inverts offsetMin and needs the new sizeDelta. Offsets (10, 10) and (-10, -10) give
    // sizeDelta -20 and, with pivot 0.5, position 10 - 10 = 0 on each axis.
    anchoredPosition = omin + Vec2::Scale(sizeDelta, pivot);
}

void RectTransform::Stretch(Vec2 amin, Vec2 amax) {
    anchorMin = amin;
    anchorMax = amax;
    SetOffsets({0, 0}, {0, 0});
}

}  // namespace engine
