#pragma once
// The two cairo fills the renderer and the background drawers share: a flat colour and a texture
// mapped onto a local rectangle. Main thread only.
#include "engine/core/Math.h"

typedef struct _cairo cairo_t;

namespace engine {

class Texture;
class TextureSurfaceCache;

// The source colour, its alpha times `alpha`.
void SetSource(cairo_t* cr, Color c, float alpha);
// Fills the current path with the texture mapped onto the local rect `r` through `uv`
// (fractions from the texture's lower-left corner); `repeat` lets a repeating texture tile.
// Without a cache the texture is converted for this draw alone.
void FillWithTexture(cairo_t* cr, TextureSurfaceCache* cache, const Texture& tex, Rect r, Rect uv, Color tint,
                     bool repeat);

}  // namespace engine
