#include "engine/render/MeshFill.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int64_t kSub = 256;  // the fixed-point grid corners are snapped to
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;

// A pixel's four bytes in four 16-bit lanes, so that one multiply weighs all of them.
inline uint64_t Spread(uint32_t p) {
    return uint64_t(p & 0xFF) | uint64_t((p >> 8) & 0xFF) << 16 | uint64_t((p >> 16) & 0xFF) << 32 |
           uint64_t(p >> 24) << 48;
}
inline uint32_t Pack(uint64_t l) {
    return uint32_t(l & 0xFF) | uint32_t((l >> 16) & 0xFF) << 8 | uint32_t((l >> 32) & 0xFF) << 16 |
           uint32_t((l >> 48) & 0xFF) << 24;
}
// a + (b - a) * w / 256 in every lane, w in 0..256.
inline uint64_t Lerp(uint64_t a, uint64_t b, uint32_t w) { return ((a * (256 - w) + b * w) >> 8) & kLanes; }

inline uint32_t Over(uint32_t src, uint32_t dst, bool dstAlpha) {
    const uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (!dstAlpha) dst |= 0xFF000000u;
    // dst * (255 - sa) / 255 per lane, rounded as cairo's pixman does.
    uint64_t t = Spread(dst) * (255 - sa) + 0x0080008000800080ull;
    t = ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
    return src + Pack(t);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// One pixel: its 2 x 2 texels a b / c d weighed at (u, v) in 16.16 texels, laid over `out`.
inline void BlendOver(uint32_t& out, uint32_t a, uint32_t b, uint32_t c, uint32_t d, int64_t u, int64_t v,
                      bool dstAlpha) {
    if ((a | b | c | d) == 0) return;  // most of a mask is clear
    const uint32_t wx = uint32_t((u >> 8) & 0xFF), wy = uint32_t((v >> 8) & 0xFF);
    const uint64_t top = Lerp(Spread(a), Spread(b), wx), bottom = Lerp(Spread(c), Spread(d), wx);
    const uint32_t src = Pack(Lerp(top, bottom, wy));
    if (src != 0) out = Over(src, out, dstAlpha);
}

// The same with the 2 x 2 texels inside the texture, read without clamping.
inline void SampleOver(uint32_t& out, const uint8_t* texels, size_t stride, int64_t u, int64_t v, bool dstAlpha) {
    const auto* r0 = reinterpret_cast<const uint32_t*>(texels + size_t(v >> 16) * stride) + (u >> 16);
    const auto* r1 = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + stride);
    BlendOver(out, r0[0], r0[1], r1[0], r1[1], u, v, dstAlpha);
}

constexpr int64_t kRun = 16;  // pixels whose texels are asked about at once

}  // namespace

ClearBlocks::ClearBlocks(const PixelImage& texture) {
    const int side = 1 << kShift;
    columns_ = (texture.width + side - 1) >> kShift;
    const int rows = (texture.height + side - 1) >> kShift;
    std::vector<uint8_t> used(size_t(columns_) * size_t(rows), 0);
    for (int y = 0; y < texture.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(texture.data + size_t(y) * texture.stride);
        uint8_t* blocks = used.data() + size_t(y >> kShift) * size_t(columns_);
        for (int bx = 0; bx < columns_; ++bx) {
            const int x0 = bx << kShift, x1 = std::min(texture.width, x0 + side);
            uint32_t any = 0;
            for (int x = x0; x < x1; ++x) any |= row[x];
            blocks[bx] |= any != 0;
        }
    }
    sums_.assign(size_t(rows + 1) * size_t(columns_ + 1), 0);
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns_; ++bx)
            sums_[size_t(by + 1) * size_t(columns_ + 1) + size_t(bx + 1)] =
                used[size_t(by) * size_t(columns_) + size_t(bx)] + At(bx, by + 1) + At(bx + 1, by) - At(bx, by);
}

void FillTriangle(const PixelImage& target, const PixelImage& texture, const std::array<Vec2, 3>& device,
                  const std::array<Vec2, 3>& texel, const ClearBlocks* clear) {
    if (!target.data || !texture.data || texture.width <= 0 || texture.height <= 0) return;
    // The device-to-texture map: M * (device - d0) = texel - t0, solved through the edge vectors.
    const double ax = device[1].x - device[0].x, ay = device[1].y - device[0].y;
    const double bx = device[2].x - device[0].x, by = device[2].y - device[0].y;
    const double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-6) return;
    const double ux = texel[1].x - texel[0].x, uy = texel[1].y - texel[0].y;
    const double vx = texel[2].x - texel[0].x, vy = texel[2].y - texel[0].y;
    const double m00 = (ux * by - vx * ay) / det, m01 = (vx * ax - ux * bx) / det;
    const double m10 = (uy * by - vy * ay) / det, m11 = (vy * ax - uy * bx) / det;
    const double cu = texel[0].x - m00 * device[0].x - m01 * device[0].y;
    const double cv = texel[0].y - m10 * device[0].x - m11 * device[0].y;

    int64_t X[3], Y[3];
    for (int k = 0; k < 3; ++k) {
        X[k] = std::llround(double(device[k].x) * kSub);
        Y[k] = std::llround(double(device[k].y) * kSub);
    }
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    // Edge i runs from corner i to the next; inside, every E_i(p) = dX (py - Ya) - dY (px - Xa) > 0.
    // A centre on an edge counts for the side whose edge points up, or right when level: the
    // triangle beyond a shared edge sees it reversed and takes the other side.
    int64_t dX[3], dY[3], bias[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        dX[i] = X[j] - X[i];
        dY[i] = Y[j] - Y[i];
        bias[i] = (dY[i] < 0 || (dY[i] == 0 && dX[i] > 0)) ? 0 : 1;
    }
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int x0 = int(std::max<int64_t>(0, FloorDiv(minX, kSub)));
    const int x1 = int(std::min<int64_t>(target.width - 1, FloorDiv(maxX, kSub)));
    const int y0 = int(std::max<int64_t>(0, FloorDiv(minY, kSub)));
    const int y1 = int(std::min<int64_t>(target.height - 1, FloorDiv(maxY, kSub)));
    if (x0 > x1 || y0 > y1) return;

    const int W = texture.width, H = texture.height;
    const bool dstAlpha = target.hasAlpha;
    constexpr double kFix = 65536;
    const int64_t du = std::llround(m00 * kFix), dv = std::llround(m10 * kFix);
    for (int y = y0; y <= y1; ++y) {
        const int64_t py = int64_t(y) * kSub + kSub / 2;
        // The span of centres inside all three edges on this row.
        int64_t from = x0, to = x1;
        for (int i = 0; i < 3 && from <= to; ++i) {
            // E_i at the centre of pixel x: e0 + step * x, kept >= bias.
            const int64_t step = -dY[i] * kSub;
            const int64_t e0 = dX[i] * (py - Y[i]) - dY[i] * (kSub / 2 - X[i]);
            if (step > 0) {
                from = std::max(from, -FloorDiv(e0 - bias[i], step));
            } else if (step < 0) {
                to = std::min(to, FloorDiv(e0 - bias[i], -step));
            } else if (e0 < bias[i]) {
                from = to + 1;
            }
        }
        if (from > to) continue;
        // Texture place of the first centre, 16.16 fixed, moved by half a texel so that texel
        // centres weigh fully.
        const double cx = double(from) + 0.5, cy = double(y) + 0.5;
        int64_t u = std::llround((m00 * cx + m01 * cy + cu - 0.5) * kFix);
        int64_t v = std::llround((m10 * cx + m11 * cy + cv - 0.5) * kFix);
        uint32_t* out = reinterpret_cast<uint32_t*>(target.data + size_t(y) * target.stride);
        // Along a row the texture place moves in a straight line, so when both ends of the span
        // have their 2 x 2 texels inside the texture, every pixel between does: no clamping.
        const int64_t uEnd = u + du * (to - from), vEnd = v + dv * (to - from);
        const int64_t limU = int64_t(W - 1) << 16, limV = int64_t(H - 1) << 16;
        if (std::min(u, uEnd) >= 0 && std::max(u, uEnd) < limU && std::min(v, vEnd) >= 0 && std::max(v, vEnd) < limV) {
            const uint8_t* texels = texture.data;
            const size_t tstride = size_t(texture.stride);
            for (int64_t x = from; x <= to;) {
                const int64_t n = std::min(kRun, to - x + 1);
                if (clear) {
                    // The run's texels lie in the box of its ends' 2 x 2 texels.
                    const int64_t ul = u + du * (n - 1), vl = v + dv * (n - 1);
                    if (clear->Clear(int(std::min(u, ul) >> 16), int(std::min(v, vl) >> 16),
                                     int(std::max(u, ul) >> 16) + 1, int(std::max(v, vl) >> 16) + 1)) {
                        x += n, u += du * n, v += dv * n;
                        continue;
                    }
                }
                for (const int64_t end = x + n; x < end; ++x, u += du, v += dv)
                    SampleOver(out[x], texels, tstride, u, v, dstAlpha);
            }
            continue;
        }
        for (int64_t x = from; x <= to; ++x, u += du, v += dv) {
            const int64_t tx = u >> 16, ty = v >> 16;
            const int tx0 = int(std::clamp<int64_t>(tx, 0, W - 1)), tx1 = int(std::clamp<int64_t>(tx + 1, 0, W - 1));
            const int ty0 = int(std::clamp<int64_t>(ty, 0, H - 1)), ty1 = int(std::clamp<int64_t>(ty + 1, 0, H - 1));
            const auto* r0 = reinterpret_cast<const uint32_t*>(texture.data + size_t(ty0) * texture.stride);
            const auto* r1 = reinterpret_cast<const uint32_t*>(texture.data + size_t(ty1) * texture.stride);
            BlendOver(out[x], r0[tx0], r0[tx1], r1[tx0], r1[tx1], u, v, dstAlpha);
        }
    }
}

}  // namespace engine
