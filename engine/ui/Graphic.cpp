/*
 * Reads the rectangle from the object's transform on each call, storing nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Transform.h"

namespace engine {

Rect Graphic::rect() const { return transform().rect(); }

}  // namespace engine
