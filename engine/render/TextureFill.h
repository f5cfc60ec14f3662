#pragma once
// The two cairo fills the renderer and the background drawers share: a flat colour and a texture
// mapped onto a local rectangle. Main thread only; a prepared TextureSource may be filled from
// any thread (FillFromSource), one thread at a time.
#include "engine/core/Math.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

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

// What FillWithTexture fills with: the converted part of the texture (a reference the holder
// owns) and how it maps onto local space. No surface: nothing to fill.
struct TextureSource {
    cairo_surface_t* surface = nullptr;
    double matrix[6] = {1, 0, 0, 1, 0, 0};  // local -> surface pixels (xx, yx, xy, yy, x0, y0)
    bool repeat = false;
};
TextureSource PrepareTextureFill(TextureSurfaceCache* cache, const Texture& tex, Rect r, Rect uv, Color tint,
                                 bool repeat);
// Fills the current path; an `alpha` under 1 fades the texture as it is filled.
void FillFromSource(cairo_t* cr, const TextureSource& source, float alpha = 1);

}  // namespace engine
