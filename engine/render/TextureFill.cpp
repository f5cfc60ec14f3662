/*
 * Maps a texture onto a local rectangle and fills cairo's current path with it. PrepareTextureFill
 * picks the pixels needed, gets them as a surface and works out the matrix; FillFromSource turns
 * that into a pattern and fills. FillWithTexture runs both and drops the surface reference, which
 * anyone calling PrepareTextureFill directly has to do.
 */
#include "engine/render/TextureFill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/render/TextureSurfaceCache.h"

namespace engine {

void SetSource(cairo_t* cr, Color c, float alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, Clamp01(c.a * alpha)); }

TextureSource PrepareTextureFill(TextureSurfaceCache* cache, const Texture& tex, Rect r, Rect uv, Color tint,
                                 bool repeat) {
    TextureSource out;
    if (tex.width <= 0 || tex.height <= 0 || tex.rgba.size() < size_t(tex.width) * tex.height * 4) return out;
    if (r.width == 0 || r.height == 0 || uv.width == 0 || uv.height == 0) return out;
    const float W = float(tex.width), H = float(tex.height);
    int rx = 0, ry = 0, rw = tex.width, rh = tex.height;
    const bool inside = uv.xMin() >= 0 && uv.yMin() >= 0 && uv.xMax() <= 1 && uv.yMax() <= 1;
    if (inside && uv.width > 0 && uv.height > 0) {
        // Only the part that shows is converted.
        rx = std::clamp(int(std::floor(uv.xMin() * W)), 0, tex.width - 1);
        // The range is rounded outwards and holds at least one pixel: with a width of 100, uv from
        // 0.255 to 0.495 takes columns 25 to 49.
        int rx1 = std::clamp(int(std::ceil(uv.xMax() * W)), rx + 1, tex.width);
        // `uv` counts up from the bottom while pixel rows count down from the top, so yMax gives
        // the first row.
        ry = std::clamp(int(std::floor((1 - uv.yMax()) * H)), 0, tex.height - 1);
        int ry1 = std::clamp(int(std::ceil((1 - uv.yMin()) * H)), ry + 1, tex.height);
        rw = rx1 - rx;
        rh = ry1 - ry;
        // The surface may now be only a piece of the texture, and repeating it would tile that
        // piece.
        repeat = false;
    }
    out.surface = cache ? cache->Get(tex, rx, ry, rw, rh, tint) : TextureSurfaceCache::Convert(tex, rx, ry, rw, rh, tint);
    const double xx = uv.width * W / r.width, yy = -uv.height * H / r.height;
    // For a whole 100x50 texture on a 200x100 rect at the origin, xx = 0.5, yy = -0.5 and y0 = 50:
    // local y 0 maps to row 50 and y 100 to row 0. Subtracting rx and ry makes the result relative
    // to the cropped surface.
    const double m[6] = {xx, 0, 0, yy, uv.x * W - r.x * xx - rx, (1 - uv.y) * H - r.y * yy - ry};
    std::copy(m, m + 6, out.matrix);
    out.repeat = repeat && tex.wrap == WrapMode::Repeat;
    return out;
}

void FillFromSource(cairo_t* cr, const TextureSource& source, float alpha) {
    if (!source.surface) return;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(source.surface);
    cairo_matrix_t pm;
    cairo_matrix_init(&pm, source.matrix[0], source.matrix[1], source.matrix[2], source.matrix[3], source.matrix[4],
                      source.matrix[5]);
    cairo_pattern_set_matrix(p, &pm);
    cairo_pattern_set_extend(p, source.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, p);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        // cairo_fill takes no alpha, so the path becomes a clip and the source is painted through
        // it; the restore brings the former clip back. Both branches leave the path empty.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    cairo_pattern_destroy(p);
}

void FillWithTexture(cairo_t* cr, TextureSurfaceCache* cache, const Texture& tex, Rect r, Rect uv, Color tint,
                     bool repeat) {
    TextureSource source = PrepareTextureFill(cache, tex, r, uv, tint, repeat);
    FillFromSource(cr, source);
    // The pattern still set on `cr` holds its own reference to the surface, so dropping this one
    // does not pull the pixels from under it.
    if (source.surface) cairo_surface_destroy(source.surface);
}

}  // namespace engine
