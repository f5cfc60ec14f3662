#pragma once
// Straight RGBA pixels in the form the renderer draws: one 32-bit word per pixel, 0xAARRGGBB, each
// colour multiplied by its alpha and rounded (cairo's ARGB32 on this machine). A picture decoded
// off the main thread is put in this form there too, so that its first frame only wraps it.
//
// Thread-safe (pure functions).
//
//   std::vector<uint32_t> row(width);
//   engine::PremultiplyRow(rgba.data(), row.data(), width);
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

void PremultiplyRow(const uint8_t* rgba, uint32_t* out, int count);
// The same with each channel first multiplied by a tint (bytes, 255 = unchanged) and rounded.
void PremultiplyRow(const uint8_t* rgba, uint32_t* out, int count, uint32_t tr, uint32_t tg, uint32_t tb,
                    uint32_t ta);

// The whole picture, rows one after the other (width * height words for width * height * 4 bytes).
std::shared_ptr<const std::vector<uint32_t>> Premultiplied(const std::vector<uint8_t>& rgba);

}  // namespace engine
