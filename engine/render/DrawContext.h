#pragma once
// What a background drawer gets: the frame being drawn, in screen pixels with the origin at the
// lower-left corner and y up (the same space as the UI). The camera source draws its picture here,
// behind every UI object.
//
//   renderer.AddBackground([cam](engine::DrawContext& dc) {
//       dc.DrawTexture(*cam->frame, {0, 0, float(dc.width()), float(dc.height())});
//   });
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

typedef struct _cairo cairo_t;

namespace engine {

class Texture;
class TextureSurfaceCache;

class DrawContext {
public:
    // With a cache, textures drawn here reuse the renderer's converted copies.
    DrawContext(cairo_t* cr, int width, int height, TextureSurfaceCache* cache = nullptr)
        : cr_(cr), width_(width), height_(height), cache_(cache) {}

    int width() const { return width_; }
    int height() const { return height_; }
    void FillRect(Rect screenRect, Color color);
    // The texture (all of it, or the uv part: fractions from its lower-left) stretched over the
    // rectangle, tinted by `tint` (its alpha is the opacity).
    void DrawTexture(const Texture& texture, Rect screenRect, Color tint = Color::White(), Rect uv = {0, 0, 1, 1});
    // A picture already in the frame's own form: the frame's size, rows from the top, premultiplied
    // native-endian ARGB words (cairo's ARGB32). Copied as it stands when opaque, else composited
    // over: no scaling, so it costs a copy of the frame.
    void DrawFramePixels(const uint32_t* pixels, bool opaque);
    // A textured triangle mesh: vertices in screen pixels (y up), uv as fractions of the texture
    // from its top-left corner (the order its rows are stored in), each triangle three vertex
    // indices. Triangles that share an edge meet without a seam; an index out of range skips its
    // triangle.
    void DrawTriangles(const Texture& texture, std::span<const Vec2> vertices, std::span<const Vec2> uv,
                       std::span<const std::array<int, 3>> triangles, Color tint = Color::White());
    // For drawing that needs more: cairo with the screen's top-left-origin device space.
    cairo_t* cairo() {
        Settle();
        return cr_;
    }

    // The frame starts as this colour: filled in before the first draw, unless that draw is an
    // opaque picture of the whole frame (a camera's), which leaves nothing of it to see. Finish()
    // fills it in when nothing was drawn.
    void ClearFirst(Color color) {
        clear_ = color;
        clearDue_ = true;
    }
    void Finish() { Settle(); }

private:
    void Settle();

    cairo_t* cr_;
    int width_, height_;
    TextureSurfaceCache* cache_;
    Color clear_{};
    bool clearDue_ = false;
};

}  // namespace engine
