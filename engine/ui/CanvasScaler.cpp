/*
 * Computes one scale factor from the screen size and writes it, with the matching canvas size,
 * into the object's rect transform. Update compares the screen with the size kept by the last
 * Apply, so a resize lays the canvas out again, while a changed setting such as expand waits for
 * the next Apply.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

float CanvasScaler::ScaleFor(int width, int height) const {
    if (width <= 0 || height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float byWidth = float(width) / referenceResolution.x, byHeight = float(height) / referenceResolution.y;
    if (expand) return std::min(byWidth, byHeight);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Averaging logarithms lets opposite ratios cancel: byWidth 2 and byHeight 0.5 with m 0.5 give
    // exp2(0) = 1, where a plain mean would give 1.25.
    return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), m));
}

Vec2 CanvasScaler::CanvasSize() const { return {float(Screen::width()) / scale_, float(Screen::height()) / scale_}; }

void CanvasScaler::Apply() {
    width_ = Screen::width();
    height_ = Screen::height();
    scale_ = ScaleFor(width_, height_);
    // Centred on the screen with the pivot in the middle, as a canvas filling the screen is, so
    // children's local positions keep their meaning.
    auto& t = transform();
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = {0, 0};
    // CanvasSize divides by scale_, so this must follow the ScaleFor call above.
    t.sizeDelta = CanvasSize();
    t.localScale = {scale_, scale_, 1};
}

float CanvasScaler::ScaleAbove(const GameObject& go) {
    const RectTransform* t = &go.transform();
    while (t->parent()) t = t->parent();
    const auto* scaler = t->gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->scale_ > 0 ? scaler->scale_ : 1.0f;
}

void CanvasScaler::Update() {
    if (Screen::width() != width_ || Screen::height() != height_) Apply();
}

}  // namespace engine
