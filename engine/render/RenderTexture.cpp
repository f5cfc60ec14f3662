/*
 * Makes render textures as zeroed, registered pixel buffers, and copies a clipped rectangle from
 * the active one into another texture row by row.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Asset.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, std::string name) {
    auto tex = std::make_shared<RenderTexture>();
    // A negative size becomes 0, which leaves the buffer empty; the renderer's DrawCamera skips
    // such a target.
    tex->width = std::max(0, width);
    tex->height = std::max(0, height);
    tex->rgba.assign(size_t(tex->width) * tex->height * 4, 0);
    tex->wrap = WrapMode::Clamp;
    tex->name = std::move(name);
    return Assets::Register(tex);
}

bool RenderTexture::ReadPixels(Texture& into, Rect source, int destX, int destY) {
    auto from = Active();
    if (!from) return false;
    // Checked before lround, which has no defined result for these; still true, as false means
    // only that no target is active.
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) ||
        !std::isfinite(source.height))
        return true;
    // The row pointers below rely on the buffer holding width * height pixels.
    auto fits = [](const Texture& t) { return t.rgba.size() >= size_t(t.width) * t.height * 4; };
    if (!fits(*from) || !fits(into)) return true;
    // Source and destination rows, both counted from the bottom.
    const long sx = std::lround(source.x), sy = std::lround(source.y);
    const long w = std::lround(source.width), h = std::lround(source.height);
    for (long j = 0; j < h; ++j) {
        const long srcRow = sy + j, dstRow = destY + j;
        if (srcRow < 0 || srcRow >= from->height || dstRow < 0 || dstRow >= into.height) continue;
        // Columns count from the rectangle's left edge: with sx = -3, destX = 2, x0 is 3, so
        // source column 0 lands in column 5.
        long x0 = std::max({0L, -sx, -long(destX)});
        long x1 = std::min({w, long(from->width) - sx, long(into.width) - destX});
        if (x1 <= x0) continue;
        // Rows are stored top first, hence the flip.
        const uint8_t* src = from->rgba.data() + (size_t(from->height - 1 - srcRow) * from->width + sx + x0) * 4;
        uint8_t* dst = into.rgba.data() + (size_t(into.height - 1 - dstRow) * into.width + destX + x0) * 4;
        std::memcpy(dst, src, size_t(x1 - x0) * 4);
    }
    into.MarkChanged();
    return true;
}

}  // namespace engine
