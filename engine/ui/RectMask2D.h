#pragma once
// Clips the drawing and the touches of its object's subtree to the object's rectangle
// (the viewport of a scroll view). Rotated masks clip to their turned rectangle.
//
//   viewport.AddComponent<engine::RectMask2D>();
#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {};

}  // namespace engine
