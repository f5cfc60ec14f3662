/*
 * Converts RGBA bytes to premultiplied 0xAARRGGBB words row by row, with shortcuts for opaque rows
 * and for tints that change only alpha.
 */
#include "engine/core/Premultiplied.h"

#include <algorithm>

namespace engine {

namespace {

// Divides by 255 with rounding but without a division, for a and b up to 255. For 255 * 255, t is
// 65153, and (65153 + 254) >> 8 gives 255.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void PremultiplyRow(const uint8_t* src, uint32_t* dst, int count) {
    uint32_t opaque = 255;
    for (int x = 0; x < count && opaque == 255; x += 64) {
        const int end = std::min(count, x + 64);
        // The AND stays 255 only while each alpha is 255. Testing it once per 64 pixels keeps the
        // inner loop free of branches, yet leaves early on a translucent row.
        for (int i = x; i < end; ++i) opaque &= src[i * 4 + 3];
    }
    if (opaque == 255) {
        // An opaque row (most pictures): the premultiplication changes nothing.
        for (int x = 0; x < count; ++x)
            dst[x] = 0xFF000000u | uint32_t(src[x * 4]) << 16 | uint32_t(src[x * 4 + 1]) << 8 | src[x * 4 + 2];
        return;
    }
    // Without branches inside, so that the compiler does several pixels at a time.
    for (int x = 0; x < count; ++x, src += 4) {
        const uint32_t a = src[3];
        dst[x] = (a << 24) | (Mul255(src[0], a) << 16) | (Mul255(src[1], a) << 8) | Mul255(src[2], a);
    }
}

void PremultiplyRow(const uint8_t* src, uint32_t* dst, int count, uint32_t tr, uint32_t tg, uint32_t tb,
                    uint32_t ta) {
    if (tr == 255 && tg == 255 && tb == 255) {
        if (ta == 255) return PremultiplyRow(src, dst, count);
        for (int x = 0; x < count; ++x, src += 4) {
            const uint32_t a = Mul255(src[3], ta);
            dst[x] = (a << 24) | (Mul255(src[0], a) << 16) | (Mul255(src[1], a) << 8) | Mul255(src[2], a);
        }
        return;
    }
    for (int x = 0; x < count; ++x, src += 4) {
        // Alpha is tinted first, and colours are then multiplied by the tinted value, so no
        // channel exceeds its alpha. Alpha 128 with ta 128 gives 64.
        const uint32_t a = Mul255(src[3], ta);
        const uint32_t r = Mul255(src[0], tr), g = Mul255(src[1], tg), b = Mul255(src[2], tb);
        dst[x] = (a << 24) | (Mul255(r, a) << 16) | (Mul255(g, a) << 8) | Mul255(b, a);
    }
}

std::shared_ptr<const std::vector<uint32_t>> Premultiplied(const std::vector<uint8_t>& rgba) {
    // Bytes beyond the last full group of four are ignored.
    auto out = std::make_shared<std::vector<uint32_t>>(rgba.size() / 4);
    PremultiplyRow(rgba.data(), out->data(), int(out->size()));
    return out;
}

}  // namespace engine
