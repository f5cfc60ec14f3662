#pragma once
// The screen's shape as a small whole-number pair: (9, 16) for 1080 x 1920.
//
// f = width / height in single precision; for i = 1, 2, ...: v = f * i in single precision; the
// first i for which v rounded to 2 decimals (double precision, halves to even) equals v rounded to
// the nearest integer gives (v rounded to 2 decimals, i). A ratio that is not finite (a zero
// height) gives (f, 1) at once, and the search stops at i = 1000 with the value found there.
//
//   auto r = qorvote::AspectRatio::GetAspectRatio(1080, 2340);   // (6, 13)
//   float shape = r.x / r.y;
#include "engine/core/Math.h"

namespace qorvote::AspectRatio {

engine::Vec2 GetAspectRatio(int width, int height);

}  // namespace qorvote::AspectRatio
