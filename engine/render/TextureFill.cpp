#include "engine/render/TextureFill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/render/TextureSurfaceCache.h"

namespace engine {

void SetSource(cairo_t* cr, Color c, float alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, Clamp01(c.a * alpha)); }

void FillWithTexture(cairo_t* cr, TextureSurfaceCache* cache, const Texture& tex, Rect r, Rect uv, Color tint,
                     bool repeat) {
    if (tex.width <= 0 || tex.height <= 0 || tex.rgba.size() < size_t(tex.width) * tex.height * 4) return;
    if (r.width == 0 || r.height == 0 || uv.width == 0 || uv.height == 0) return;
    const float W = float(tex.width), H = float(tex.height);
    int rx = 0, ry = 0, rw = tex.width, rh = tex.height;
    const bool inside = uv.xMin() >= 0 && uv.yMin() >= 0 && uv.xMax() <= 1 && uv.yMax() <= 1;
    if (inside && uv.width > 0 && uv.height > 0) {
        // Only the part that shows is converted.
        rx = std::clamp(int(std::floor(uv.xMin() * W)), 0, tex.width - 1);
        int rx1 = std::clamp(int(std::ceil(uv.xMax() * W)), rx + 1, tex.width);
        ry = std::clamp(int(std::floor((1 - uv.yMax()) * H)), 0, tex.height - 1);
        int ry1 = std::clamp(int(std::ceil((1 - uv.yMin()) * H)), ry + 1, tex.height);
        rw = rx1 - rx;
        rh = ry1 - ry;
        repeat = false;
    }
    cairo_surface_t* s = cache ? cache->Get(tex, rx, ry, rw, rh, tint)
                               : TextureSurfaceCache::Convert(tex, rx, ry, rw, rh, tint);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_matrix_t pm;
    const double xx = uv.width * W / r.width, yy = -uv.height * H / r.height;
    cairo_matrix_init(&pm, xx, 0, 0, yy, uv.x * W - r.x * xx - rx, (1 - uv.y) * H - r.y * yy - ry);
    cairo_pattern_set_matrix(p, &pm);
    cairo_pattern_set_extend(p, repeat && tex.wrap == WrapMode::Repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(s);
}

}  // namespace engine
