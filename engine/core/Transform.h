#pragma once
// Transforms: the object hierarchy with local position, Euler rotation and scale.
// Every game object carries a RectTransform, which adds the UI layout: anchors (fractions of the
// parent's rectangle), pivot (fraction of its own rectangle), size delta and anchored position.
//
// Space: world units are screen pixels with the origin at the lower-left corner and y up. A root
// object lays out against the whole screen; its local position is its world position.
//
//   auto& t = go.transform();
//   t.anchorMin = {0, 0.25f}; t.anchorMax = {1, 0.75f}; t.sizeDelta = {0, 0};
//   engine::Rect r = t.WorldRect();   // on 1080 x 1920: (0, 480, 1080, 960)
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Vec3 localEulerAngles;        // degrees
    Vec3 localScale{1, 1, 1};

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vec3 p) { localPosition_ = p; }

    Quaternion localRotation() const { return Quaternion::Euler(localEulerAngles); }
    void SetLocalRotation(Quaternion q) { localEulerAngles = q.EulerAngles(); }
    Quaternion rotation() const;  // world
    void SetRotation(Quaternion world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 position() const;        // world
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    RectTransform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    RectTransform* GetChild(int index) const { return children_.at(index); }
    const std::vector<RectTransform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    RectTransform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;

protected:
    Vec3 localPosition_;

private:
    friend class GameObject;
    friend class Engine;
    RectTransform* parent_ = nullptr;
    std::vector<RectTransform*> children_;
};

class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition;
    float localZ = 0;

    Vec3 localPosition() const override;
    void SetLocalPosition(Vec3 p) override;

    // The rectangle in this object's own space (the pivot is the origin).
    Rect rect() const;
    // The rectangle of the parent (the screen for a root), in the parent's space.
    Rect ParentRect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners (exact for unrotated objects).
    Rect WorldRect() const;
    // Stretch helpers: distances of the lower-left / upper-right corners from the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Places the object by anchors alone: fills [anchorMin, anchorMax] of the parent.
    void Stretch(Vec2 anchorMin = {0, 0}, Vec2 anchorMax = {1, 1});
    void SetSize(Vec2 size) { sizeDelta = size + Vec2::Scale(anchorMin - anchorMax, ParentRect().size()); }
};

}  // namespace engine
