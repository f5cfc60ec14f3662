#include "engine/render/DrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/render/TextureFill.h"
#include "engine/render/TextureSurfaceCache.h"

namespace engine {

void DrawContext::FillRect(Rect sr, Color c) {
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, sr.x, height_ - sr.yMax(), sr.width, sr.height);
    SetSource(cr_, c, 1);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void DrawContext::DrawTexture(const Texture& tex, Rect sr, Color tint, Rect uv) {
    cairo_save(cr_);
    cairo_matrix_t flip;
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height_);
    cairo_set_matrix(cr_, &flip);
    cairo_rectangle(cr_, sr.x, sr.y, sr.width, sr.height);
    FillWithTexture(cr_, cache_, tex, sr, uv, tint, true);
    cairo_restore(cr_);
}

void DrawContext::DrawTriangles(const Texture& tex, std::span<const Vec2> vertices, std::span<const Vec2> uv,
                                std::span<const std::array<int, 3>> triangles, Color tint) {
    if (tex.width <= 0 || tex.height <= 0 || tex.rgba.size() < size_t(tex.width) * tex.height * 4) return;
    const size_t n = std::min(vertices.size(), uv.size());
    if (n < 3 || triangles.empty()) return;
    cairo_surface_t* s = cache_ ? cache_->Get(tex, 0, 0, tex.width, tex.height, tint)
                                : TextureSurfaceCache::Convert(tex, 0, 0, tex.width, tex.height, tint);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // Pixel-centre filling: neighbouring triangles share their edge pixels exactly once.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    const double W = tex.width, H = tex.height;
    for (const auto& t : triangles) {
        if (t[0] < 0 || t[1] < 0 || t[2] < 0 || size_t(t[0]) >= n || size_t(t[1]) >= n || size_t(t[2]) >= n) continue;
        double dx[3], dy[3], tx[3], ty[3];
        for (int k = 0; k < 3; ++k) {
            dx[k] = vertices[t[k]].x;
            dy[k] = height_ - vertices[t[k]].y;
            tx[k] = uv[t[k]].x * W;
            ty[k] = uv[t[k]].y * H;
        }
        // The device-to-texture map of this triangle: device = D * (texture), solved through the
        // edge vectors; a degenerate triangle draws nothing.
        const double ax = dx[1] - dx[0], ay = dy[1] - dy[0], bx = dx[2] - dx[0], by = dy[2] - dy[0];
        const double det = ax * by - ay * bx;
        if (std::fabs(det) < 1e-6) continue;
        const double ux = tx[1] - tx[0], uy = ty[1] - ty[0], vx = tx[2] - tx[0], vy = ty[2] - ty[0];
        // M maps device offsets to texture offsets: M * (a b) = (u v).
        const double m00 = (ux * by - vx * ay) / det, m01 = (vx * ax - ux * bx) / det;
        const double m10 = (uy * by - vy * ay) / det, m11 = (vy * ax - uy * bx) / det;
        cairo_matrix_t pm;
        cairo_matrix_init(&pm, m00, m10, m01, m11, tx[0] - m00 * dx[0] - m01 * dy[0], ty[0] - m10 * dx[0] - m11 * dy[0]);
        cairo_pattern_set_matrix(p, &pm);
        cairo_move_to(cr_, dx[0], dy[0]);
        cairo_line_to(cr_, dx[1], dy[1]);
        cairo_line_to(cr_, dx[2], dy[2]);
        cairo_close_path(cr_);
        cairo_set_source(cr_, p);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(s);
}

}  // namespace engine
