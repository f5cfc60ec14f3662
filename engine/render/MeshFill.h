#pragma once
// Textured triangles written straight into 32-bit pixels (cairo's ARGB32 / RGB24 layout: one
// native-endian word a pixel, premultiplied), for the face mesh that is redrawn on every camera
// frame. cairo fills each triangle through its general transformed-pattern path, which costs
// tens of milliseconds for a mesh the size of a face; this loop does the same work in a few.
//
// Contract:
// - A pixel is drawn when its centre lies inside the triangle; a centre exactly on an edge shared
//   by two triangles belongs to one of them (vertices are snapped to 1/256 pixel, as cairo does),
//   so a mesh shows no seam and no pixel twice.
// - The texture is sampled bilinearly at the pixel centre's place (texel centres at half
//   pixels, edges clamped) and composited over the target.
// - Pixels outside the target are skipped; a degenerate triangle draws nothing.
// - Given the texture's ClearBlocks, runs of pixels whose texels are all clear are passed over
//   without reading them (the result is the same; a mask is mostly clear).
//
//   engine::PixelImage target{data, width, height, stride, true};
//   engine::FillTriangle(target, texture, {{{0, 0}, {9, 0}, {0, 9}}}, {{{0, 0}, {1, 0}, {0, 1}}});
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct PixelImage {
    uint8_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0;         // bytes a row
    bool hasAlpha = true;   // false: the top byte is unused (RGB24) and is left as it is
};

// Which 8 x 8 blocks of a texture hold a pixel that is not fully clear (all four bytes zero),
// summed so that any rectangle of texels is asked in four reads. Made once per texture picture.
class ClearBlocks {
public:
    explicit ClearBlocks(const PixelImage& texture);
    // Every texel in [x0, x1] x [y0, y1] (inclusive, inside the texture) is clear.
    bool Clear(int x0, int y0, int x1, int y1) const {
        const int bx0 = x0 >> kShift, by0 = y0 >> kShift, bx1 = (x1 >> kShift) + 1, by1 = (y1 >> kShift) + 1;
        return At(bx1, by1) - At(bx0, by1) - At(bx1, by0) + At(bx0, by0) == 0;
    }

private:
    static constexpr int kShift = 3;
    int At(int bx, int by) const { return sums_[size_t(by) * size_t(columns_ + 1) + size_t(bx)]; }
    int columns_ = 0;
    std::vector<int> sums_;  // (rows + 1) x (columns + 1): blocks not clear above and left of each corner
};

// `device`: the corners in target pixels (y down); `texel`: the same corners in texture pixels.
// `clear`, when given, is `texture`'s.
void FillTriangle(const PixelImage& target, const PixelImage& texture, const std::array<Vec2, 3>& device,
                  const std::array<Vec2, 3>& texel, const ClearBlocks* clear = nullptr);

}  // namespace engine
