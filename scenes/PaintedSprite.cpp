/*
 * Polar coordinates for painting round shapes pixel by pixel.
 */
#include "scenes/PaintedSprite.h"

#include <cmath>

namespace qorvote::scenes {

Polar PolarOf(int x, int y, int n) {
    // Measures from pixel centres: for n = 4, x = 0..3 gives -1.5 to 1.5.
    const float dx = x - n / 2 + 0.5f, dy = y - n / 2 + 0.5f;
    // Adding pi moves atan2's range to start at 0, which here points left.
    return {std::hypot(dx, dy), std::atan2(dy, dx) + float(M_PI)};
}

}  // namespace qorvote::scenes
