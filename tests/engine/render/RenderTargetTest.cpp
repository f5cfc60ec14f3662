/*
 * Checks that a camera on a UI box draws into its render texture and that the result can be copied
 * out to a plain texture. Each test builds boxes, attaches a camera with a target, runs a frame so
 * that the picture exists, and then compares single pixels. Copying reads from one active target
 * shared through SetActive, so that call has to come before ReadPixels. Boxes on the screen count
 * y from the bottom, while target pixels count rows from the top.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

using namespace uitest;
using engine::Color;
using engine::Rect;

namespace {

// Byte colour of a texture pixel, x from the left, y from the top.
std::array<int, 4> Pixel(const engine::Texture& t, int x, int y) {
    // Rows are packed without padding at four bytes a pixel: in a 400-wide texture (10, 10) starts
    // at byte (10 * 400 + 10) * 4 = 16040. Nothing checks the range, so x and y must lie inside
    // the texture.
    const uint8_t* p = t.rgba.data() + (size_t(y) * t.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

class RenderTargetTest : public UiTest {
protected:
    RenderTargetTest() {
        engine.SetScreenSize(400, 600);
        ui.renderer.SetEnabled(true);
    }

    // A 200 x 100 card, red on its left half and blue on its right, under `holder`.
    engine::GameObject& Card(engine::GameObject& holder) {
        auto& card = ImageBox("Card", {100, 250, 200, 100}, &holder, Color(0, 0, 0)).gameObject();
        ImageBox("Left", {0, 0, 100, 100}, &card, Color(1, 0, 0));
        ImageBox("Right", {100, 0, 100, 100}, &card, Color(0, 0, 1));
        return card;
    }
};

TEST_F(RenderTargetTest, CameraDrawsItsRectangleOverTheWholeTargetWhateverHoldsIt) {
    struct Case {
        const char* name;
        float holderTurn;    // degrees about z
        float holderAlpha;   // canvas group above the card
    };
    for (const Case& c : {Case{"plain", 0, 1}, Case{"turned parent", 90, 1}, Case{"hidden parent", 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto& holder = Box("Holder", {0, 0, 400, 600});
        holder.transform().localEulerAngles = {0, 0, c.holderTurn};
        holder.AddComponent<engine::CanvasGroup>().SetAlpha(c.holderAlpha);
        auto& card = Card(holder);
        auto& camera = card.AddComponent<engine::Camera>();
        // Twice the card's size each way, so target x 150 falls on card x 75 (red) and x 250 on
        // card x 125 (blue).
        camera.targetTexture = engine::RenderTexture::Create(400, 200, "card");
        camera.subject = &card;
        Frames(1);
        const auto& t = *camera.targetTexture;
        EXPECT_EQ(Pixel(t, 10, 10), (std::array<int, 4>{255, 0, 0, 255}));
        EXPECT_EQ(Pixel(t, 390, 190), (std::array<int, 4>{0, 0, 255, 255}));
        EXPECT_EQ(Pixel(t, 150, 100), (std::array<int, 4>{255, 0, 0, 255}));
        EXPECT_EQ(Pixel(t, 250, 100), (std::array<int, 4>{0, 0, 255, 255}));
        engine::Destroy(holder);
        Frames(1);
    }
}

TEST_F(RenderTargetTest, WithoutSubjectTheCameraSeesWhatLiesUnderItAndDisabledCamerasDrawNothing) {
    auto& root = Box("Root", {0, 0, 400, 600});
    ImageBox("Green", {0, 0, 400, 300}, &root, Color(0, 1, 0));
    auto& view = Box("View", {0, 200, 400, 200}, &root);  // lower half green, upper half clear
    auto& camera = view.AddComponent<engine::Camera>();
    camera.backgroundColor = Color(1, 1, 1, 1);
    camera.targetTexture = engine::RenderTexture::Create(40, 20);
    Frames(1);
    // One target pixel spans 10 screen units: row 18 is about y 215, below the green's top at 300;
    // row 2 is about y 375, where only the background colour is left.
    EXPECT_EQ(Pixel(*camera.targetTexture, 5, 18), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(*camera.targetTexture, 5, 2), (std::array<int, 4>{255, 255, 255, 255}));

    const auto version = camera.targetTexture->version();
    camera.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(camera.targetTexture->version(), version);
}

TEST_F(RenderTargetTest, ReadPixelsCopiesFromTheActiveTargetOnly) {
    auto& card = Card(Box("Holder", {0, 0, 400, 600}));
    auto& camera = card.AddComponent<engine::Camera>();
    camera.targetTexture = engine::RenderTexture::Create(20, 10);
    camera.subject = &card;
    Frames(1);

    auto copy = engine::Texture::Create(20, 10);
    engine::RenderTexture::SetActive(nullptr);
    EXPECT_FALSE(engine::RenderTexture::ReadPixels(*copy, {0, 0, 20, 10}, 0, 0));
    // Alpha still 0: the refused read wrote nothing.
    EXPECT_EQ(Pixel(*copy, 2, 2)[3], 0);

    engine::RenderTexture::SetActive(camera.targetTexture);
    const auto version = copy->version();
    ASSERT_TRUE(engine::RenderTexture::ReadPixels(*copy, {0, 0, 20, 10}, 0, 0));
    EXPECT_EQ(copy->rgba, camera.targetTexture->rgba);
    EXPECT_GT(copy->version(), version);

    // The right half (blue) lands at the copy's left; the rest is left as it was.
    auto part = engine::Texture::Create(20, 10);
    engine::RenderTexture::ReadPixels(*part, {10, 0, 10, 10}, 0, 0);
    EXPECT_EQ(Pixel(*part, 2, 5), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(*part, 15, 5)[3], 0);
}
