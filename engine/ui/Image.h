#pragma once
// An image draws a sprite (or, with no sprite, a plain rectangle of its colour) over its rect.
// - type Simple stretches the sprite over the rect (preserveAspect: fitted inside, centred);
// - type Filled draws only the part given by fillAmount (0..1) along fillMethod:
//   Horizontal (fillOrigin 0 = from the left, 1 = from the right), Vertical (0 = from the bottom,
//   1 = from the top), Radial360 (fillOrigin 0 bottom, 1 right, 2 top, 3 left; clockwise or not).
// - overrideSprite, when set, is drawn instead of sprite (buttons swap through it, so the
//   scene's sprite stays as it was set).
//
//   auto& img = go.AddComponent<engine::Image>();
//   img.sprite = engine::Sprite::Create(tex);
//   img.type = engine::Image::Type::Filled; img.fillMethod = engine::Image::FillMethod::Horizontal;
//   engine::tween::FillAmount(img, 1.0f, 0.5f);
#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    SpritePtr overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;

    const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
};

}  // namespace engine
