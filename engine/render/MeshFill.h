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
//
//   engine::PixelImage target{data, width, height, stride, true};
//   engine::FillTriangle(target, texture, {{{0, 0}, {9, 0}, {0, 9}}}, {{{0, 0}, {1, 0}, {0, 1}}});
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct PixelImage {
    uint8_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0;         // bytes a row
    bool hasAlpha = true;   // false: the top byte is unused (RGB24) and is left as it is
};

// `device`: the corners in target pixels (y down); `texel`: the same corners in texture pixels.
void FillTriangle(const PixelImage& target, const PixelImage& texture, const std::array<Vec2, 3>& device,
                  const std::array<Vec2, 3>& texel);

}  // namespace engine
