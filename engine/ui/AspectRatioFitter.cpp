/*
 * Sizes a rectangle to the part of the texture its RawImage shows, measured against the box its
 * anchors span in the parent.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"

namespace engine {

void AspectRatioFitter::Apply() {
    auto& t = transform();
    const Rect parent = t.ParentRect();
    const Vec2 box = Vec2::Scale(t.anchorMax - t.anchorMin, parent.size());
    Vec2 size = box;
    const RawImage* raw = gameObject().GetComponent<RawImage>();
    const Texture* tex = raw ? raw->texture.get() : nullptr;
    if (tex && tex->width > 0 && tex->height > 0 && box.x > 0 && box.y > 0) {
        const float w = tex->width * std::max(1e-6f, raw->uvRect.width), h = tex->height * std::max(1e-6f, raw->uvRect.height);
        // A 200 x 100 picture in a 100 x 100 box: Fit scales by 0.5 to 100 x 50, Envelope by 1 to
        // 200 x 100.
        const float scale = mode == Mode::Fit ? std::min(box.x / w, box.y / h) : std::max(box.x / w, box.y / h);
        size = {w * scale, h * scale};
    }
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = {0, 0};
    t.sizeDelta = size - box;
}

}  // namespace engine
