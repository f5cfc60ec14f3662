#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Premultiplied.h"
#include "engine/device/PictureCache.h"

namespace {

using engine::DecodePicture;
namespace picture_cache = engine::picture_cache;

// A w x h picture whose pixels differ with `seed`, as PNG bytes.
std::vector<uint8_t> Png(int w, int h, int seed, engine::image::Image* decoded = nullptr) {
    engine::image::Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.rgba.insert(img.rgba.end(), {uint8_t(i + seed), uint8_t(3 * i), uint8_t(seed), uint8_t(100 + i % 100)});
    if (decoded) *decoded = img;
    return engine::image::EncodePng(img);
}

class PictureCacheTest : public ::testing::Test {
protected:
    PictureCacheTest() { picture_cache::Clear(); }
    ~PictureCacheTest() override {
        picture_cache::SetBudget(96u << 20);
        picture_cache::Clear();
    }
};

TEST_F(PictureCacheTest, TheSameBytesGiveTheSamePixelsOnceDecodedAndTexturesOfTheirOwn) {
    engine::image::Image expected;
    const auto bytes = Png(6, 4, 7, &expected);
    auto first = DecodePicture(bytes);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value().image->rgba, expected.rgba);
    EXPECT_FALSE(first.value().drawForm);

    // Asked again with the draw form: the same decoded pixels, the form made once and then kept.
    auto drawn = DecodePicture(bytes, {}, true);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(drawn.value().image, first.value().image);
    ASSERT_TRUE(drawn.value().drawForm);
    EXPECT_EQ(*drawn.value().drawForm, *engine::Premultiplied(expected.rgba));
    auto again = DecodePicture(bytes);
    EXPECT_EQ(again.value().drawForm, drawn.value().drawForm);

    // Other bytes of the same size are another picture.
    auto other = DecodePicture(Png(6, 4, 8));
    ASSERT_TRUE(other.ok());
    EXPECT_NE(other.value().image->rgba, expected.rgba);

    // Each texture has its own pixels: writing one leaves the cache and the other alone.
    auto a = engine::TextureFromPicture(drawn.value(), "a");
    auto b = engine::TextureFromPicture(again.value(), "b");
    a->SetPixel(0, 0, engine::Color::White());
    EXPECT_NE(a->rgba, b->rgba);
    EXPECT_EQ(b->rgba, expected.rgba);
    EXPECT_EQ(DecodePicture(bytes).value().image->rgba, expected.rgba);
    // The draw form goes with a texture only while its pixels are the ones it was made from.
    EXPECT_EQ(b->drawReady, drawn.value().drawForm);
    EXPECT_NE(a->drawReadyVersion, a->version());
}

TEST_F(PictureCacheTest, FailuresAndLimitsAreTheDecodersWhateverIsKept) {
    const auto bytes = Png(20, 10, 1);
    ASSERT_TRUE(DecodePicture(bytes).ok());
    // A kept picture over a tighter limit fails as decoding it would.
    engine::image::Limits narrow;
    narrow.maxWidth = 10;
    auto limited = DecodePicture(bytes, narrow);
    ASSERT_FALSE(limited.ok());
    EXPECT_EQ(limited.error(), engine::image::Decode(std::span<const uint8_t>(bytes), narrow).error());

    // A truncated copy fails every time, and the whole one still decodes.
    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + long(bytes.size()) - 20);
    for (int i = 0; i < 2; ++i) {
        auto cut = DecodePicture(truncated);
        ASSERT_FALSE(cut.ok());
        EXPECT_EQ(cut.error(), engine::image::Decode(std::span<const uint8_t>(truncated)).error());
    }
    EXPECT_TRUE(DecodePicture(bytes).ok());
}

TEST_F(PictureCacheTest, TheBudgetDropsTheLeastRecentlyUsed) {
    // Each picture decodes to 16 x 16 x 4 = 1024 bytes; the budget holds four.
    picture_cache::SetBudget(4096);
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < 5; ++i) files.push_back(Png(16, 16, i));
    std::vector<std::shared_ptr<const engine::image::Image>> first;
    for (int i = 0; i < 4; ++i) first.push_back(DecodePicture(files[i]).value().image);
    EXPECT_EQ(picture_cache::KeptBytes(), 4096u);
    ASSERT_TRUE(DecodePicture(files[0]).ok());  // used again: the second is now the oldest
    ASSERT_TRUE(DecodePicture(files[4]).ok());
    EXPECT_EQ(picture_cache::KeptBytes(), 4096u);
    EXPECT_EQ(DecodePicture(files[0]).value().image, first[0]);
    EXPECT_NE(DecodePicture(files[1]).value().image, first[1]);  // decoded anew
    // A picture over a quarter of the budget is not kept; no budget keeps nothing.
    const auto large = Png(32, 32, 9);
    EXPECT_NE(DecodePicture(large).value().image, DecodePicture(large).value().image);
    picture_cache::SetBudget(0);
    EXPECT_EQ(picture_cache::KeptBytes(), 0u);
}

}  // namespace
