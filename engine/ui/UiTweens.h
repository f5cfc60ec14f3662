#pragma once
// Tweens of the UI: canvas-group alpha, a graphic's colour alpha (labels, images, raw images) and
// an image's fill amount. Each reads its start value when it starts, is owned by its target (it ends
// silently with it) and follows the rules of engine/core/Tween.h.
//
//   engine::tween::Fade(*menuView, 1.0f, 0.25f).OnComplete(*this, [this] { OnShown(); });
//   engine::tween::Fade(*voteScore, 1.0f, 0.5f);          // label alpha
//   engine::tween::FillAmount(*seperator, 1.0f, 0.5f);
#include "engine/core/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
}  // namespace engine

namespace engine::tween {

Handle Fade(CanvasGroup& group, float to, float duration, Ease ease = Ease::OutQuad);
Handle Fade(Graphic& graphic, float to, float duration, Ease ease = Ease::OutQuad);
Handle FillAmount(Image& image, float to, float duration, Ease ease = Ease::OutQuad);

}  // namespace engine::tween
