/*
 * Paints small cairo surfaces from a function of x and y, and checks the boxes and the opaque flag
 * that ShapeOf derives from them. The first test compares the boxes with the surface pixel by
 * pixel and so allows different ways of cutting it up, while the second fixes the exact boxes for
 * one frame. Surfaces are destroyed as soon as the shape is taken.
 */
#include <gtest/gtest.h>
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/CopyShape.h"

namespace {

using engine::CopyShape;

// A w x h ARGB32 surface whose pixel (x, y) is `pixel(x, y)`.
cairo_surface_t* Surface(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    // The caller owns the surface and must destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Rows are stepped by the stride in bytes, which cairo chooses and which may exceed four times
    // the width.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] = pixel(x, y);
    // Cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(s);
    return s;
}

// Counts how many boxes hold the pixel. Right and bottom edges are exclusive, so a pixel on the
// border of two adjoining boxes counts once.
int BoxesHolding(const CopyShape& shape, int x, int y) {
    int n = 0;
    for (const auto& b : shape.boxes) n += x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
    return n;
}

TEST(CopyShape, EveryPixelThatShowsLiesInOneBoxAndClearStretchesAreLeftOut) {
    struct Case {
        const char* what;
        int w, h;
        std::function<uint32_t(int, int)> pixel;
        bool opaque;
        std::vector<std::pair<int, int>> leftOut;  // clear pixels no box may hold
    };
    // The faint pixel has an alpha of just 1 out of 255 but still shows, so it must be inside a
    // box.
    const uint32_t red = 0xFFC8102Eu, faint = 0x01010101u, clear = 0;
    const Case cases[] = {
        {"a frame round a clear window", 300, 200,
         [&](int x, int y) { return x < 20 || x >= 280 || y < 24 || y >= 180 ? red : clear; }, false,
         {{150, 100}, {25, 40}, {274, 170}}},
        {"a card in wide clear margins, a faint corner pixel", 400, 300,
         [&](int x, int y) { return (x >= 100 && x < 300 && y >= 50 && y < 250) || (x == 399 && y == 299) ? (x == 399 ? faint : red) : clear; },
         false, {{50, 150}, {350, 150}, {200, 20}, {200, 270}}},
        {"a narrow gap is kept in its box", 100, 40, [&](int x, int) { return x >= 40 && x < 50 ? clear : red; }, false, {}},
        {"opaque", 64, 48, [&](int, int) { return red; }, true, {}},
        {"all but one pixel opaque", 64, 48, [&](int x, int y) { return x == 63 && y == 47 ? 0xFE0000FEu : red; }, false, {}},
        {"wholly clear", 64, 48, [&](int, int) { return clear; }, false, {{0, 0}, {63, 47}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cairo_surface_t* s = Surface(c.w, c.h, c.pixel);
        const CopyShape shape = engine::ShapeOf(s);
        cairo_surface_destroy(s);
        EXPECT_EQ(shape.opaque, c.opaque);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int held = BoxesHolding(shape, x, y);
                // Overlap is wrong for any pixel, and a pixel that shows must be in exactly one
                // box. A clear pixel may be in one box, as in the narrow gap; those that may not
                // are listed in leftOut. Only the first three faults are printed, but all are
                // counted.
                if (held > 1 || (c.pixel(x, y) != 0 && held != 1))
                    if (wrong++ < 3) ADD_FAILURE() << x << "," << y << " is in " << held << " boxes";
            }
        EXPECT_EQ(wrong, 0);
        for (auto [x, y] : c.leftOut) EXPECT_EQ(BoxesHolding(shape, x, y), 0) << x << "," << y;
        for (const auto& b : shape.boxes) EXPECT_TRUE(b.width > 0 && b.height > 0);
    }
}

TEST(CopyShape, BandsAlikeAreJoinedSoAFrameIsFewBoxes) {
    cairo_surface_t* s = Surface(300, 200, [](int x, int y) { return x < 20 || x >= 280 || y < 32 || y >= 176 ? 0xFF000000u : 0u; });
    const CopyShape shape = engine::ShapeOf(s);
    cairo_surface_destroy(s);
    // The top rows, the two sides beside the window, the bottom rows.
    const std::vector<CopyShape::Box> expected = {{0, 0, 300, 32}, {0, 32, 20, 144}, {280, 32, 20, 144}, {0, 176, 300, 24}};
    EXPECT_EQ(shape.boxes, expected);
}

}  // namespace
