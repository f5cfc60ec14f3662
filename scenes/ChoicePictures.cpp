#include "scenes/ChoicePictures.h"

#include <algorithm>
#include <string>

#include "scenes/PaintedSprite.h"

namespace qorvote::scenes {

namespace {

// Three times as wide as high, like the buttons it is stretched over.
constexpr int kWidth = 96, kHeight = 32, kRing = 2;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

engine::SpritePtr Draw(const std::string& name, engine::Color fill, engine::Color ring, int ringWidth) {
    return PaintedSprite(kWidth, kHeight, [&](int x, int y) {
        // The ring sits one pixel inside the edge, so the button's own colour frames it.
        const int d = std::min(std::min(x, kWidth - 1 - x), std::min(y, kHeight - 1 - y));
        return d >= 1 && d <= ringWidth ? ring : fill;
    }, name);
}

}  // namespace

ChoicePictures MakeChoicePictures(engine::Color color) {
    const engine::Color white = engine::Color::White(), grey(0.62f, 0.62f, 0.66f, 1);
    return {Draw("choice", color, color, 0), Draw("choice chosen", color, Mix(color, white, 0.85f), kRing),
            Draw("choice not chosen", Mix(color, grey, 0.7f), Mix(color, grey, 0.7f), 0)};
}

}  // namespace qorvote::scenes
