/*
 * Draws rectangles, textures, whole pixel frames and triangle meshes onto a cairo target.
 * Rectangles, textures and triangles are given with y up from the bottom edge and turned here to
 * cairo's y down. The background clear is put off: clearDue_ stays set until a call that really
 * draws runs Settle, or until an opaque full frame makes the clear needless. Triangles are written
 * straight into the target's pixels; the rest goes through cairo between a save and a restore.
 */
#include "engine/render/DrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/render/MeshFill.h"
#include "engine/render/TextureFill.h"
#include "engine/render/TextureSurfaceCache.h"

namespace engine {

namespace {

// Which parts of a converted texture are clear, worked out on its first use as a mesh's picture
// and kept with it: a converted surface never changes, a new picture makes a new one.
const ClearBlocks* ClearBlocksOf(cairo_surface_t* s, const PixelImage& picture) {
    // Cairo tells user data apart by the key's address, so the key is static and its contents do
    // not matter. Once attached, the blocks belong to the surface and are deleted with it.
    static const cairo_user_data_key_t key{};
    if (auto* known = static_cast<const ClearBlocks*>(cairo_surface_get_user_data(s, &key))) return known;
    auto* made = new ClearBlocks(picture);
    if (cairo_surface_set_user_data(s, &key, made, [](void* p) { delete static_cast<ClearBlocks*>(p); }) !=
        CAIRO_STATUS_SUCCESS) {
        delete made;
        return nullptr;
    }
    return made;
}

}  // namespace

void DrawContext::Settle() {
    if (!clearDue_) return;
    clearDue_ = false;
    cairo_save(cr_);
    // SOURCE replaces what the target holds instead of blending over it; the save and restore keep
    // this operator and colour out of later drawing.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, clear_.r, clear_.g, clear_.b);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void DrawContext::FillRect(Rect sr, Color c) {
    Settle();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    // The rect's top edge gives cairo's y: with height_ 600, y 100 and height 50, yMax is 150 and
    // the box starts at 450.
    cairo_rectangle(cr_, sr.x, height_ - sr.yMax(), sr.width, sr.height);
    SetSource(cr_, c, 1);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void DrawContext::DrawTexture(const Texture& tex, Rect sr, Color tint, Rect uv) {
    Settle();
    cairo_save(cr_);
    cairo_matrix_t flip;
    // Maps y to height_ - y, so sr is passed on unflipped: with height_ 600, y 100 lands at 500.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, height_);
    cairo_set_matrix(cr_, &flip);
    cairo_rectangle(cr_, sr.x, sr.y, sr.width, sr.height);
    FillWithTexture(cr_, cache_, tex, sr, uv, tint, true);
    cairo_restore(cr_);
}

void DrawContext::DrawFramePixels(const uint32_t* pixels, bool opaque) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width_);
    // The frame's rows follow each other with no padding, which fits only when cairo's stride is
    // exactly four bytes a pixel.
    if (!pixels || stride != width_ * 4) return;
    if (opaque)
        clearDue_ = false;  // every pixel of the frame is replaced
    else
        Settle();
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), CAIRO_FORMAT_ARGB32, width_, height_, stride);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, opaque ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr_, s, 0, 0);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
}

void DrawContext::DrawTriangles(const Texture& tex, std::span<const Vec2> vertices, std::span<const Vec2> uv,
                                std::span<const std::array<int, 3>> triangles, Color tint) {
    if (tex.width <= 0 || tex.height <= 0 || tex.rgba.size() < size_t(tex.width) * tex.height * 4) return;
    const size_t n = std::min(vertices.size(), uv.size());
    if (n < 3 || triangles.empty()) return;
    Settle();
    cairo_surface_t* s = cache_ ? cache_->Get(tex, 0, 0, tex.width, tex.height, tint)
                                : TextureSurfaceCache::Convert(tex, 0, 0, tex.width, tex.height, tint);
    cairo_surface_t* target = cairo_get_target(cr_);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        // Cairo must finish its own drawing before the bytes are touched directly, and the
        // mark_dirty after the loop tells it they changed. cr_'s matrix and clip play no part in
        // these writes.
        cairo_surface_flush(target);
        const PixelImage into{cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                              cairo_image_surface_get_height(target), cairo_image_surface_get_stride(target),
                              format == CAIRO_FORMAT_ARGB32};
        const PixelImage from{cairo_image_surface_get_data(s), tex.width, tex.height, cairo_image_surface_get_stride(s)};
        const ClearBlocks* clear = ClearBlocksOf(s, from);
        const float W = float(tex.width), H = float(tex.height);
        for (const auto& t : triangles) {
            if (t[0] < 0 || t[1] < 0 || t[2] < 0 || size_t(t[0]) >= n || size_t(t[1]) >= n || size_t(t[2]) >= n)
                continue;
            std::array<Vec2, 3> device, texel;
            for (int k = 0; k < 3; ++k) {
                device[k] = {vertices[t[k]].x, float(height_) - vertices[t[k]].y};
                texel[k] = {uv[t[k]].x * W, uv[t[k]].y * H};
            }
            FillTriangle(into, from, device, texel, clear);
        }
        cairo_surface_mark_dirty(target);
    }
    cairo_surface_destroy(s);
}

}  // namespace engine
