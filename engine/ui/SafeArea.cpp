/*
 * Fits an element's anchors into the part of its parent that the screen's safe area covers. Update
 * compares the current screen size and safe area with those the last Apply recorded, and calls
 * Apply again when one differs. Apply starts from the anchors captured on its first run, not from
 * its own last result, so repeated runs do not shrink the element further.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void SafeArea::Apply() {
    auto& t = transform();
    if (!captured_) {
        designMin_ = t.anchorMin;
        designMax_ = t.anchorMax;
        captured_ = true;
    }
    width_ = Screen::width();
    height_ = Screen::height();
    appliedFor_ = Screen::safeArea();
    // The safe rectangle in the parent's space, as fractions of the parent's rectangle.
    const Rect pr = t.ParentRect();
    Vec2 lo{0, 0}, hi{1, 1};
    if (pr.width > 0 && pr.height > 0) {
        Affine2D toParent;
        if (auto* p = t.parent()) {
            auto inv = LocalToScreen(*p).Inverse();
            if (!inv) return;
            toParent = *inv;
        }
        // The inverse map can swap the corners, as under a negative scale, so min and max sort
        // them again below.
        const Vec2 a = toParent.Apply({appliedFor_.xMin(), appliedFor_.yMin()});
        const Vec2 b = toParent.Apply({appliedFor_.xMax(), appliedFor_.yMax()});
        lo = {std::clamp((std::min(a.x, b.x) - pr.x) / pr.width, 0.0f, 1.0f),
              std::clamp((std::min(a.y, b.y) - pr.y) / pr.height, 0.0f, 1.0f)};
        hi = {std::clamp((std::max(a.x, b.x) - pr.x) / pr.width, 0.0f, 1.0f),
              std::clamp((std::max(a.y, b.y) - pr.y) / pr.height, 0.0f, 1.0f)};
    }
    const Vec2 extent = hi - lo;
    // With a safe height of 0.05 to 0.95, design anchors 0.88 and 1 become 0.842 and 0.95.
    t.anchorMin = lo + Vec2::Scale(designMin_, extent);
    t.anchorMax = lo + Vec2::Scale(designMax_, extent);
}

void SafeArea::Update() {
    const Rect now = Screen::safeArea();
    if (Screen::width() != width_ || Screen::height() != height_ || !(now == appliedFor_)) Apply();
}

}  // namespace engine
