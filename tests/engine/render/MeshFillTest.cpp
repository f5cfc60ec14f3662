#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/MeshFill.h"

namespace {

using engine::PixelImage;
using engine::Vec2;

constexpr int kSide = 48;

struct Pixels {
    std::vector<uint32_t> words;
    int width, height;
    Pixels(int w, int h, uint32_t fill) : words(size_t(w) * h, fill), width(w), height(h) {}
    PixelImage Image(bool alpha = true) {
        return {reinterpret_cast<uint8_t*>(words.data()), width, height, width * 4, alpha};
    }
    uint32_t At(int x, int y) const { return words[size_t(y) * width + x]; }
};

uint32_t Channel(uint32_t word, int shift) { return (word >> shift) & 0xFF; }

// A mesh of triangles over the quadrilateral `outline` (corners in order), fanned from `inner`
// points joined to the outline and to each other; every triangle maps to a flat texture.
struct Mesh {
    std::vector<Vec2> points;
    std::vector<std::array<int, 3>> triangles;
};

// A 4 x 4 grid of the outline's corners bilinearly spread, with its inner points moved to
// `inner` (four of them, row by row), split into triangles along alternating diagonals.
Mesh Grid(const std::array<Vec2, 4>& outline, const std::array<Vec2, 4>& inner) {
    Mesh m;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const float u = i / 3.0f, v = j / 3.0f;
            Vec2 top = outline[0] + (outline[1] - outline[0]) * u;
            Vec2 bottom = outline[3] + (outline[2] - outline[3]) * u;
            m.points.push_back(top + (bottom - top) * v);
        }
    m.points[5] = inner[0];
    m.points[6] = inner[1];
    m.points[9] = inner[2];
    m.points[10] = inner[3];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i, b = a + 1, c = a + 4, d = a + 5;
            if ((i + j) % 2) {
                m.triangles.push_back({a, b, d});
                m.triangles.push_back({a, d, c});
            } else {
                m.triangles.push_back({a, b, c});
                m.triangles.push_back({b, d, c});
            }
        }
    return m;
}

// Pixel centres inside a convex outline given clockwise or not (none lies on it in the cases).
bool Inside(const std::array<Vec2, 4>& outline, Vec2 p) {
    int sign = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec2 a = outline[k], b = outline[(k + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign) return false;
        sign = s;
    }
    return true;
}

TEST(MeshFill, EveryPixelOfAMeshIsPaintedOnceWithNoSeamOrOverlap) {
    // Half-clear paint over an opaque grey: a pixel painted twice comes out lighter than once, one
    // left out stays grey. In the first case the inner points sit on pixel centres, so shared
    // edges run exactly through centres.
    struct Case {
        const char* what;
        std::array<Vec2, 4> outline;
        std::array<Vec2, 4> inner;
    };
    const Case cases[] = {
        {"upright, inner points on pixel centres", {{{3.3f, 2.7f}, {44.8f, 2.7f}, {44.8f, 45.2f}, {3.3f, 45.2f}}},
         {{{16.5f, 15.5f}, {30.5f, 16.5f}, {15.5f, 31.5f}, {31.5f, 30.5f}}}},
        {"turned, inner points on pixel corners", {{{24.1f, 1.3f}, {46.7f, 24.2f}, {23.9f, 46.6f}, {1.2f, 23.8f}}},
         {{{24, 16}, {32, 24}, {16, 24}, {24, 32}}}},
        {"thin slivers between far-apart points", {{{2.2f, 5.1f}, {45.6f, 3.3f}, {44.1f, 43.9f}, {4.4f, 45.7f}}},
         {{{24.2f, 24.2f}, {24.8f, 24.2f}, {24.2f, 24.8f}, {24.8f, 24.8f}}}},
    };
    const uint32_t grey = 0xFF606060u;
    // One texel: premultiplied white at half alpha.
    std::vector<uint32_t> texel(4, 0x80808080u);
    const PixelImage texture{reinterpret_cast<uint8_t*>(texel.data()), 2, 2, 8, true};
    const uint32_t once = 0x80808080u + 0x00303030u;  // paint + grey * (255 - 128) / 255, opaque
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool alpha : {true, false}) {
            Pixels target(kSide, kSide, grey);
            Mesh mesh = Grid(c.outline, c.inner);
            for (const auto& t : mesh.triangles)
                engine::FillTriangle(target.Image(alpha), texture, {mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]},
                                     {Vec2{0.5f, 0.5f}, Vec2{1.5f, 0.5f}, Vec2{0.5f, 1.5f}});
            int wrong = 0;
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const bool in = Inside(c.outline, {x + 0.5f, y + 0.5f});
                    const uint32_t got = target.At(x, y) & 0x00FFFFFFu;
                    const uint32_t expected = (in ? once : grey) & 0x00FFFFFFu;
                    if (got != expected && wrong++ < 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << (in ? " inside" : " outside") << ": " << std::hex
                                      << got << " instead of " << expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(MeshFill, TheTextureIsSampledBilinearlyAtPixelCentresAndClampedAtItsEdges) {
    // A texture of two texels, red and green (premultiplied, opaque), laid over a 20 x 10 rectangle
    // of two triangles: texel centres fall on x = 5 and x = 15, in between the colours blend, and
    // beyond the centres the edge texel holds.
    std::vector<uint32_t> texels = {0xFFFF0000u, 0xFF00FF00u};
    const PixelImage texture{reinterpret_cast<uint8_t*>(texels.data()), 2, 1, 8, true};
    Pixels target(24, 12, 0);
    const std::array<Vec2, 4> corner = {Vec2{0, 0}, Vec2{20, 0}, Vec2{20, 10}, Vec2{0, 10}};
    const std::array<Vec2, 4> uv = {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 1}, Vec2{0, 1}};
    engine::FillTriangle(target.Image(), texture, {corner[0], corner[1], corner[2]}, {uv[0], uv[1], uv[2]});
    engine::FillTriangle(target.Image(), texture, {corner[0], corner[2], corner[3]}, {uv[0], uv[2], uv[3]});
    struct Case {
        int x;
        int red, green;
    };
    for (const Case& c : {Case{0, 255, 0}, Case{4, 255, 0}, Case{7, 191, 64}, Case{9, 140, 115}, Case{12, 64, 191},
                          Case{15, 0, 255}, Case{19, 0, 255}}) {
        SCOPED_TRACE("x " + std::to_string(c.x));
        const uint32_t p = target.At(c.x, 5);
        EXPECT_NEAR(int(Channel(p, 16)), c.red, 3);
        EXPECT_NEAR(int(Channel(p, 8)), c.green, 3);
        EXPECT_EQ(Channel(p, 24), 255u);
    }
    EXPECT_EQ(target.At(20, 5), 0u) << "past the mesh nothing is drawn";
    EXPECT_EQ(target.At(5, 10), 0u);
}

TEST(MeshFill, ClearPartsLeaveTheFrameAndTrianglesBeyondItAreCut) {
    std::vector<uint32_t> texels = {0, 0x40404040u};  // clear, then a quarter-opaque grey
    const PixelImage texture{reinterpret_cast<uint8_t*>(texels.data()), 2, 1, 8, true};
    Pixels target(16, 16, 0xFF204080u);
    // Far beyond the frame on three sides: only the frame's pixels are touched.
    engine::FillTriangle(target.Image(), texture, {Vec2{-100, -100}, Vec2{300, -50}, Vec2{-60, 400}},
                         {Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}});
    for (uint32_t p : target.words) ASSERT_EQ(p, 0xFF204080u) << "a clear texel changes nothing";
    engine::FillTriangle(target.Image(), texture, {Vec2{-100, -100}, Vec2{300, -50}, Vec2{-60, 400}},
                         {Vec2{1.5f, 0.5f}, Vec2{1.5f, 0.5f}, Vec2{1.5f, 0.5f}});
    // 0x40 + channel * 191 / 255 for each of 0x20, 0x40, 0x80.
    for (uint32_t p : target.words) {
        ASSERT_EQ(Channel(p, 24), 255u);
        ASSERT_NEAR(int(Channel(p, 16)), 0x40 + 0x20 * 191 / 255, 1);
        ASSERT_NEAR(int(Channel(p, 8)), 0x40 + 0x40 * 191 / 255, 1);
        ASSERT_NEAR(int(Channel(p, 0)), 0x40 + 0x80 * 191 / 255, 1);
    }
    // A degenerate triangle draws nothing.
    Pixels untouched(16, 16, 0);
    engine::FillTriangle(untouched.Image(), texture, {Vec2{1, 1}, Vec2{8, 8}, Vec2{15, 15}},
                         {Vec2{1.5f, 0.5f}, Vec2{1.5f, 0.5f}, Vec2{1.5f, 0.5f}});
    for (uint32_t p : untouched.words) ASSERT_EQ(p, 0u);
}

TEST(MeshFill, PassingOverClearBlocksDrawsExactlyWhatReadingEveryTexelDoes) {
    // A 64 x 64 mask, clear but for a disc, one lit texel on each side of a block corner and a
    // last column lit at the bottom edge; laid turned, magnified and shrunk, partly off the
    // texture, so that runs end inside blocks, straddle them and touch single texels.
    std::vector<uint32_t> texels(64 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if ((x - 20) * (x - 20) + (y - 40) * (y - 40) < 36) texels[size_t(y) * 64 + x] = 0xC0804020u;
    texels[size_t(7) * 64 + 7] = 0xFFFFFFFFu;
    texels[size_t(8) * 64 + 48] = 0x80008000u;
    texels[size_t(31) * 64 + 40] = 0x60606060u;  // alone in its block
    for (int y = 56; y < 64; ++y) texels[size_t(y) * 64 + 63] = 0x40404040u;
    const PixelImage texture{reinterpret_cast<uint8_t*>(texels.data()), 64, 64, 64 * 4, true};
    const engine::ClearBlocks clear(texture);
    struct Case {
        const char* what;
        std::array<Vec2, 3> device, texel;
    };
    const Case cases[] = {
        {"magnified and turned", {{{10.3f, 4.7f}, {190.2f, 40.1f}, {30.8f, 180.6f}}}, {{{2, 2}, {62, 2}, {2, 62}}}},
        {"the other half", {{{190.2f, 40.1f}, {210.4f, 220.9f}, {30.8f, 180.6f}}}, {{{62, 2}, {62, 62}, {2, 62}}}},
        {"shrunk", {{{5, 5}, {37, 9}, {11, 41}}}, {{{1, 1}, {63, 1}, {1, 63}}}},
        {"reaching past the texture", {{{0, 0}, {200, 0}, {0, 200}}}, {{{-20, -20}, {90, -20}, {-20, 90}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels every(224, 224, 0xFF335577u), passed(224, 224, 0xFF335577u);
        engine::FillTriangle(every.Image(), texture, c.device, c.texel);
        engine::FillTriangle(passed.Image(), texture, c.device, c.texel, &clear);
        ASSERT_EQ(passed.words, every.words);
        EXPECT_NE(std::count(every.words.begin(), every.words.end(), 0xFF335577u), std::ptrdiff_t(every.words.size()))
            << "the case paints something";
    }
}

}  // namespace
