#include "module/common/AspectRatio.h"

#include <cmath>

namespace qorvote::AspectRatio {

namespace {
// Rounds to 2 decimals, halves to even, as the double-precision rounding of the ratio search does.
double RoundTo2(double value) { return std::nearbyint(value * 100.0) / 100.0; }
}  // namespace

engine::Vec2 GetAspectRatio(int width, int height) {
    const float f = static_cast<float>(width) / static_cast<float>(height);
    if (!std::isfinite(f)) return {f, 1};
    constexpr int kLastMultiplier = 1000;
    for (int i = 1;; ++i) {
        const float v = f * static_cast<float>(i);
        const double rounded = RoundTo2(static_cast<double>(v));
        if (rounded == std::nearbyint(static_cast<double>(v)) || i == kLastMultiplier)
            return {static_cast<float>(rounded), static_cast<float>(i)};
    }
}

}  // namespace qorvote::AspectRatio
