/*
 * Checks the image encoders and the decoder against each other, using generated RGBA pictures of
 * four bytes per pixel. Gradient supplies the pixels, which are encoded in memory and decoded
 * again, whole, damaged or under tightened limits. PNG must return every byte, JPEG only nearby
 * colours. Failed decodes must carry an error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/formats/Image.h"

namespace {

using engine::image::Image;

// Red rises along x and green along y, so swapped axes or channels show up. At width 37, x = 18
// gives red 18 * 255 / 36 = 127. The max(1, ...) avoids dividing by zero for a side of one pixel.
Image Gradient(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[size_t(y * w + x) * 4];
            p[0] = uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = 128;
            // Alpha varies too, so a lost alpha channel is noticed; beyond x = 255 it wraps round
            // to 255 again.
            p[3] = uint8_t(255 - x);
        }
    return img;
}

TEST(Image, PngRoundTripIsExact) {
    Image img = Gradient(37, 21);
    auto png = engine::image::EncodePng(img);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(engine::image::Sniff(png), engine::image::Format::Png);
    auto back = engine::image::Decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 21);
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Image, JpegRoundTripIsClose) {
    Image img = Gradient(64, 48);
    auto jpeg = engine::image::EncodeJpeg(img, 100);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(engine::image::Sniff(jpeg), engine::image::Format::Jpeg);
    auto back = engine::image::Decode(jpeg);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 64);
    ASSERT_EQ(back->height, 48);
    int worst = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        // The bytes are promoted to int before subtracting, so a negative difference is kept for
        // abs.
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(img.rgba[i + c] - back->rgba[i + c]));
        EXPECT_EQ(back->rgba[i + 3], 255);  // JPEG has no alpha
    }
    EXPECT_LE(worst, 8);
}

TEST(Image, LimitsAreCheckedBeforeDecoding) {
    // The PNG is too wide and the JPEG too tall, so each breaks a different bound.
    auto png = engine::image::EncodePng(Gradient(300, 10));
    auto jpeg = engine::image::EncodeJpeg(Gradient(10, 300), 90);
    engine::image::Limits narrow;
    narrow.maxWidth = 200;
    narrow.maxHeight = 200;
    auto wide = engine::image::Decode(png, narrow);
    EXPECT_FALSE(wide.ok());
    EXPECT_NE(wide.error().find("larger than the limit"), std::string::npos) << wide.error();
    EXPECT_FALSE(engine::image::Decode(jpeg, narrow).ok());

    engine::image::Limits tightMemory;
    // The picture needs 12000 bytes of pixels and the limit is 11999, one too few. A fresh Limits
    // leaves the other bounds at their defaults.
    tightMemory.maxPixelBytes = 300 * 10 * 4 - 1;
    EXPECT_FALSE(engine::image::Decode(png, tightMemory).ok());
    engine::image::Limits tightInput;
    tightInput.maxInputBytes = 16;
    EXPECT_FALSE(engine::image::Decode(png, tightInput).ok());
}

TEST(Image, UnreadableBytesFail) {
    auto png = engine::image::EncodePng(Gradient(50, 50));
    std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
    std::vector<uint8_t> corrupt = png;
    // Flipping all eight bits changes the byte whatever its value was.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    std::string html = "<html>404</html>";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(html.begin(), html.end())},
        {"truncated PNG", truncated},
        {"corrupt PNG", corrupt},
        {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"JPEG marker only", {0xFF, 0xD8, 0xFF}},
    };
    for (const auto& c : cases) {
        auto decoded = engine::image::Decode(c.bytes);
        EXPECT_FALSE(decoded.ok()) << c.what;
        EXPECT_FALSE(decoded.error().empty()) << c.what;
    }
}

TEST(Image, PlaceholderIsASmallRedQuestionMark) {
    Image p = engine::image::Placeholder();
    ASSERT_TRUE(p.Valid());
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 8);
    int red = 0;
    // Pixels without green count as red; of 64, between 9 and 31 must be, so the mark is visible
    // but covers less than half.
    for (size_t i = 0; i < p.rgba.size(); i += 4) red += p.rgba[i + 1] == 0;
    EXPECT_GT(red, 8);
    EXPECT_LT(red, 32);
    EXPECT_TRUE(engine::image::EncodePng(Image{}).empty());
}

}  // namespace
