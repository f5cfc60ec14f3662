#pragma once
// The safe area a device of a given screen size reports: phones taller than 2:1 have a notch
// band at the top and a home-indicator band at the bottom (44 and 34 of every 375 pixels of
// width, as on a 1125 x 2436 phone: 132 and 102 pixels); other screens are safe throughout.
//
//   engine.SetSafeArea(engine::device::SafeAreaFor(1125, 2436));   // (0, 102, 1125, 2202)
#include "engine/core/Math.h"

namespace engine::device {

Rect SafeAreaFor(int width, int height);

}  // namespace engine::device
