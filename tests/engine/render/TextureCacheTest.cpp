// The renderer keeps converted copies of textures between frames: a change of the pixels, however
// it is made, shows in the next frame, and a texture that goes never leaves its picture behind.
#include "tests/engine/ui/UiFixture.h"

#include <functional>

#include "engine/core/Premultiplied.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/RawImage.h"

using namespace uitest;
using engine::Color;
using engine::Rect;
using engine::Texture;
using engine::TexturePtr;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A texture of one colour; not registered, so dropping the last handle frees it.
TexturePtr Plain(int w, int h, Rgb c) {
    auto t = std::shared_ptr<Texture>(new Texture);
    t->width = w;
    t->height = h;
    for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    return t;
}

void Fill(Texture& t, Rgb c) {
    for (size_t i = 0; i < t.rgba.size(); i += 4) t.rgba[i] = uint8_t(c.r), t.rgba[i + 1] = uint8_t(c.g), t.rgba[i + 2] = uint8_t(c.b);
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

}  // namespace

class TextureCacheTest : public UiTest {
protected:
    TextureCacheTest() { ui.renderer.SetEnabled(true); }

    Rgb Px(float x, float y) {
        auto img = ui.renderer.ReadPixels({x, y, 1, 1});
        return {img.rgba[0], img.rgba[1], img.rgba[2]};
    }

    // The three ways a texture reaches the screen: an image's sprite, a raw image, a background
    // drawer (the camera picture). The returned setter shows a texture over `r`.
    enum class Way { Sprite, RawImage, Background };
    std::function<void(TexturePtr)> Show(Way way, Rect r) {
        switch (way) {
            case Way::Sprite: {
                auto* img = &ImageBox("image", r);
                return [img](TexturePtr t) { img->sprite = engine::Sprite::Create(std::move(t)); };
            }
            case Way::RawImage: {
                auto* raw = &Box("raw", r).AddComponent<engine::RawImage>();
                return [raw](TexturePtr t) { raw->texture = std::move(t); };
            }
            case Way::Background: {
                auto shown = std::make_shared<TexturePtr>();
                ui.renderer.AddBackground([shown, r](engine::DrawContext& dc) {
                    if (*shown) dc.DrawTexture(**shown, r);
                });
                return [shown](TexturePtr t) { *shown = std::move(t); };
            }
        }
        return {};
    }
};

TEST_F(TextureCacheTest, EveryKindOfChangeShowsInTheNextFrame) {
    struct Change {
        const char* name;
        std::function<void(Texture&)> apply;
        Rgb expected;
    };
    const Change changes[] = {
        {"SetPixel on every pixel",
         [](Texture& t) {
             for (int y = 0; y < t.height; ++y)
                 for (int x = 0; x < t.width; ++x) t.SetPixel(x, y, Color(0, 1, 0));
         },
         kGreen},
        {"rgba written in place, then MarkChanged",
         [](Texture& t) {
             Fill(t, kBlue);
             t.MarkChanged();
         },
         kBlue},
        {"one byte written in place, then MarkChanged",
         [](Texture& t) {
             t.rgba[1] = 255;  // red + green on the only pixel
             t.MarkChanged();
         },
         {255, 255, 0}},
        {"buffer and size replaced, then MarkChanged",
         [](Texture& t) {
             t.width = 3, t.height = 2;
             t.rgba.assign(3 * 2 * 4, 255);
             t.MarkChanged();
         },
         kWhite},
    };
    // Each case in its own cell of the screen; the earlier ones go on being drawn.
    int cell = 0;
    for (Way way : {Way::Sprite, Way::RawImage, Way::Background}) {
        for (const auto& change : changes) {
            SCOPED_TRACE(::testing::Message() << "way " << int(way) << ": " << change.name);
            const Rect r{float(100 * (cell % 10)), float(100 * (cell / 10)), 100, 100};
            ++cell;
            auto show = Show(way, r);
            auto tex = Plain(1, 1, kRed);
            show(tex);
            Frames(2);  // the second frame draws from the kept copy
            ASSERT_EQ(Px(r.x + 50, r.y + 50), kRed);
            change.apply(*tex);
            Frames(1);
            EXPECT_EQ(Px(r.x + 50, r.y + 50), change.expected);
        }
    }
}

TEST_F(TextureCacheTest, AFreedTextureNeverShowsThroughItsSuccessor) {
    // Freed between two frames and replaced at once by one of the same size, which the allocator
    // is likely to place at the same address.
    auto& img = ImageBox("image", {100, 100, 200, 200});
    img.sprite = engine::Sprite::Create(Plain(4, 4, kRed));
    Frames(1);
    ASSERT_EQ(Px(200, 200), kRed);
    for (Rgb next : {kGreen, kBlue, kWhite}) {
        const Texture* before = img.sprite->texture.get();
        img.sprite->texture.reset();
        img.sprite->texture = Plain(4, 4, next);
        SCOPED_TRACE(img.sprite->texture.get() == before ? "same address" : "new address");
        Frames(1);
        EXPECT_EQ(Px(200, 200), next);
    }
}

TEST_F(TextureCacheTest, KeptCopiesGoWithTheirTexturesAndStayFewPerTexture) {
    auto& raw = Box("raw", {100, 100, 200, 200}).AddComponent<engine::RawImage>();
    raw.texture = Plain(8, 8, kRed);
    Frames(1);
    EXPECT_EQ(ui.renderer.textureCache().surfaceCount(), 1u);
    const long long converted = ui.renderer.textureCache().conversions();
    Frames(3);
    EXPECT_EQ(ui.renderer.textureCache().conversions(), converted) << "an unchanged texture is converted once";

    // A fade: a new tint every frame, yet only a few copies of the texture are kept.
    for (int i = 0; i < 20; ++i) {
        raw.color.a = 1.0f - i * 0.04f;
        Frames(1);
        EXPECT_LE(ui.renderer.textureCache().surfaceCount(), size_t(engine::TextureSurfaceCache::kVariantsPerTexture));
    }
    EXPECT_GT(Px(200, 200).r, 0);
    raw.color.a = 1;

    // Nothing holds the texture any more: its copies are gone after the next frame.
    raw.texture.reset();
    Frames(1);
    EXPECT_EQ(ui.renderer.textureCache().surfaceCount(), 0u);

    // A texture still alive but no longer drawn gives its copy up after a while.
    auto hidden = Plain(8, 8, kBlue);
    raw.texture = hidden;
    Frames(1);
    raw.texture.reset();
    Frames(int(engine::TextureSurfaceCache::kIdleFrames) + 1);
    EXPECT_EQ(ui.renderer.textureCache().surfaceCount(), 0u);
    raw.texture = hidden;
    Frames(1);
    EXPECT_EQ(Px(200, 200), kBlue);
}

// A picture decoded off the main thread comes with its pixels premultiplied: the frame shows
// exactly what converting them would show, without converting, and a later change of the pixels
// is not hidden by the stale form.
TEST_F(TextureCacheTest, APicturePremultipliedByItsDecoderDrawsAsConvertedAndChangesStillShow) {
    auto make = [] {
        auto t = std::shared_ptr<Texture>(new Texture);
        t->width = 16;
        t->height = 16;
        for (int i = 0; i < 256; ++i)  // every alpha from clear to opaque, colours varying
            t->rgba.insert(t->rgba.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(i)});
        return t;
    };
    auto& raw = Box("raw", {100, 100, 200, 200}).AddComponent<engine::RawImage>();
    // The whole picture, then a part of it (a sprite of an atlas, a picture cropped to its place):
    // the same words, read with the whole picture's rows as their stride.
    for (const Rect uv : {Rect{0, 0, 1, 1}, Rect{0.25f, 0.125f, 0.5f, 0.625f}}) {
        SCOPED_TRACE(uv.width < 1 ? "a part" : "the whole");
        raw.uvRect = uv;
        raw.texture = make();
        Frames(1);
        raw.texture = make();  // a picture replaced, as the ready one replaces it below
        Frames(1);
        const auto converted = ui.renderer.Framebuffer();
        const long long conversions = ui.renderer.textureCache().conversions();

        auto ready = make();
        ready->SetDrawReady(engine::Premultiplied(ready->rgba));
        raw.texture = ready;
        Frames(1);
        EXPECT_EQ(ui.renderer.Framebuffer().rgba, converted.rgba);
        EXPECT_EQ(ui.renderer.textureCache().conversions(), conversions) << "the decoder's form is taken as it is";
        if (uv.width >= 1) {
            EXPECT_FALSE(ready->drawReady) << "the copy holds the pixels; the texture lets go of them";
        }
    }
    raw.uvRect = {0, 0, 1, 1};

    auto changed = make();
    changed->SetDrawReady(engine::Premultiplied(changed->rgba));
    Fill(*changed, kGreen);
    for (size_t i = 3; i < changed->rgba.size(); i += 4) changed->rgba[i] = 255;
    changed->MarkChanged();
    raw.texture = changed;
    Frames(1);
    EXPECT_EQ(Px(200, 200), kGreen);
}
