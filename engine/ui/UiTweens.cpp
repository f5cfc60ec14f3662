/*
 * Hands Float the target as owner, its current value as the start and a setter that writes each
 * step back. The setters hold raw pointers, so they rely on the tween ending with its target.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::tween {

Handle Fade(CanvasGroup& group, float to, float duration, Ease ease) {
    CanvasGroup* g = &group;
    return Float(group, group.alpha(), to, duration, [g](float v) { g->SetAlpha(v); }, ease);
}

Handle Fade(Graphic& graphic, float to, float duration, Ease ease) {
    Graphic* g = &graphic;
    return Float(graphic, graphic.color.a, to, duration, [g](float v) { g->color.a = v; }, ease);
}

Handle FillAmount(Image& image, float to, float duration, Ease ease) {
    Image* i = &image;
    // Clamped at each step, so a `to` of 1.5 stops at a full image; the fades pass their values on
    // unclamped.
    return Float(image, image.fillAmount, to, duration, [i](float v) { i->fillAmount = Clamp01(v); }, ease);
}

}  // namespace engine::tween
