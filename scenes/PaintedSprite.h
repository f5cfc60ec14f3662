#pragma once
// Small pictures a scene paints itself (flat fills, split bars, icons), one colour per pixel.
//
//   auto bar = PaintedSprite(64, 4, [](int x, int) { return x < 32 ? kLit : kDark; });
#include <string>

#include "engine/core/Texture.h"

namespace qorvote::scenes {

// `colourAt(x, y)` gives each pixel, x from the left and y from the top.
template <class ColourAt>
engine::SpritePtr PaintedSprite(int width, int height, ColourAt colourAt, std::string name = {}) {
    auto tex = engine::Texture::Create(width, height, name);
    tex->wrap = engine::WrapMode::Clamp;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) tex->SetPixel(x, y, colourAt(x, y));
    return engine::Sprite::Create(tex, std::move(name));
}

// One colour all over (a fill any size draws the same, so one pixel).
inline engine::SpritePtr Flat(engine::Color color, std::string name = {}) {
    return PaintedSprite(1, 1, [color](int, int) { return color; }, std::move(name));
}

// The point (x, y) of an n x n picture in polar terms about its centre: distance in pixels and
// angle in radians from 0 to 2 pi.
struct Polar {
    float r, angle;
};
Polar PolarOf(int x, int y, int n);

}  // namespace qorvote::scenes
