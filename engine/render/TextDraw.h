#pragma once
// A label drawn as its lines wrap (TextLayout's rule) in its rectangle, and the room those lines
// take, which may run past the rectangle. Local space: y up, the rectangle in the label's units.
// Main thread only.
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

typedef struct _cairo cairo_t;

namespace engine {

// Draws the label's lines, aligned in `r`, its colour's alpha times `alpha`.
void DrawText(cairo_t* cr, const Text& label, Rect r, float alpha);
// `r` grown by what the laid-out lines cover beyond it (widest line, all lines and a line more).
Rect TextBounds(const Text& label, Rect r);

}  // namespace engine
