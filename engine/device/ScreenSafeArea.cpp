/*
 * Cuts the top and bottom bands off a tall screen's rectangle, with y measured up from the bottom
 * edge.
 */
#include "engine/device/ScreenSafeArea.h"

#include <cmath>

namespace engine::device {

Rect SafeAreaFor(int width, int height) {
    const Rect whole{0, 0, float(width), float(height)};
    if (width <= 0 || height <= 2 * width) return whole;
    // Width 1080 gives 127 and 98.
    const float top = std::round(width * 44.0f / 375), bottom = std::round(width * 34.0f / 375);
    return {0, bottom, float(width), float(height) - top - bottom};
}

}  // namespace engine::device
