#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/face/CameraFeed.h"
#include "engine/render/face/FaceTracker.h"

namespace {

using engine::face::ScreenPicture;

// The camera picture made ready for the screen on the tracker's thread lands where the
// renderer would have drawn it (FaceTracker::CoverRect): a picture of straight gradients (red
// along x, green along y) reads back, at every screen pixel, the gradient's value at the place
// that pixel shows; bilinear scaling keeps a straight gradient straight.
TEST(ScreenPicture, CoversTheScreenCentredAsTheRendererPlacesThePicture) {
    struct Case {
        const char* what;
        int width, height, screenWidth, screenHeight;
        uint8_t alpha;
    };
    for (const Case& c : {Case{"twice the size", 64, 48, 128, 96, 255},
                          Case{"portrait, cut at the sides", 48, 64, 90, 160, 255},
                          Case{"landscape on a tall screen, cut at the sides", 64, 48, 100, 200, 255},
                          Case{"wider screen, cut at top and bottom", 48, 64, 200, 120, 255},
                          Case{"half clear, premultiplied", 64, 48, 128, 96, 128}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rgba(size_t(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t* p = &rgba[(size_t(y) * c.width + x) * 4];
                p[0] = uint8_t(std::lround(x * 255.0 / (c.width - 1)));
                p[1] = uint8_t(std::lround(y * 255.0 / (c.height - 1)));
                p[2] = 40;
                p[3] = c.alpha;
            }
        ScreenPicture screen;
        ScreenPicture::Cover(rgba.data(), c.width, c.height, c.screenWidth, c.screenHeight, screen);
        ASSERT_EQ(screen.width, c.screenWidth);
        ASSERT_EQ(screen.height, c.screenHeight);
        ASSERT_EQ(screen.pixels.size(), size_t(c.screenWidth) * c.screenHeight);
        EXPECT_EQ(screen.opaque, c.alpha == 255);

        const engine::Rect shown = engine::FaceTracker::CoverRect(
            {float(c.width), float(c.height)}, {float(c.screenWidth), float(c.screenHeight)});
        const double scale = shown.width / c.width;
        const double top = c.screenHeight - shown.yMax();  // the picture's top edge, rows from the top
        const double a = c.alpha / 255.0;
        int checked = 0;
        for (int sy = 0; sy < c.screenHeight; sy += 7)
            for (int sx = 0; sx < c.screenWidth; sx += 5) {
                // The picture place this screen pixel's centre shows, in pixel indices.
                const double px = std::clamp((sx + 0.5 - shown.x) / scale - 0.5, 0.0, c.width - 1.0);
                const double py = std::clamp((sy + 0.5 - top) / scale - 0.5, 0.0, c.height - 1.0);
                const uint32_t word = screen.pixels[size_t(sy) * c.screenWidth + sx];
                SCOPED_TRACE("screen pixel " + std::to_string(sx) + "," + std::to_string(sy));
                ASSERT_NEAR(int((word >> 16) & 0xFF), px * 255 / (c.width - 1) * a, 4.5);
                ASSERT_NEAR(int((word >> 8) & 0xFF), py * 255 / (c.height - 1) * a, 4.5);
                ASSERT_NEAR(int(word & 0xFF), 40 * a, 1.5);
                ASSERT_EQ(int(word >> 24), c.alpha);
                ++checked;
            }
        EXPECT_GT(checked, 100);
    }
}

TEST(ScreenPicture, AnEmptyPictureGivesAClearScreen) {
    ScreenPicture screen;
    ScreenPicture::Cover(nullptr, 0, 0, 8, 4, screen);
    EXPECT_EQ(screen.width, 8);
    EXPECT_EQ(screen.height, 4);
    EXPECT_FALSE(screen.opaque);
    EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(), [](uint32_t p) { return p == 0; }));
}

}  // namespace
