/*
 * Runs the camera scene on a still photograph, takes the share screenshot and compares its pixels
 * with the mask texture and with the photograph. A sampled place starts in the mask's layout, is
 * carried by the mesh triangle around it to a point in the picture, and from there to the screen
 * and into the snapshot. SetUp has to install the photograph as the front camera before the scene
 * opens, and the mask has to be chosen before the screenshot is taken.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/device/camera/CaptureCamera.h"
#include "engine/render/face/FaceLayout.h"
#include "engine/render/face/FaceTracker.h"
#include "module/facepaint/Facepaint/NativeShare.h"
#include "module/facepaint/MaskIconButton.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using engine::Vec2;
using qorvote::Facepaint::NativeShare;

struct Rgb {
    int r, g, b;
};
Rgb Pixel(const engine::image::Image& img, int x, int yFromTop) {
    const uint8_t* p = &img.rgba[(size_t(yFromTop) * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}
Rgb TexturePixel(const engine::Texture& t, Vec2 uv) {
    // A uv of exactly 1 would land one past the last texel: with a width of 512 it gives 512,
    // which the clamp turns into 511.
    int x = std::clamp(int(uv.x * t.width), 0, t.width - 1), y = std::clamp(int(uv.y * t.height), 0, t.height - 1);
    const uint8_t* p = &t.rgba[(size_t(y) * t.width + x) * 4];
    return {p[0], p[1], p[2]};
}
void ExpectClose(Rgb got, Rgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

// The camera scene on a photograph of a real face with the sample club's package: the snapshot
// holds the face with the chosen mask painted where the face's points put it.
class PaintedFaceTest : public qvtest::FacepaintTest {
protected:
    void SetUp() override {
        engine.SetScreenSize(1080, 1920);
        auto camera = engine::CaptureCamera::Open(
            (qvtest::SourceDir() / "content/demos/facepaint/astronaut-selfie.jpg").string());
        // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(camera.ok()) << camera.error();
        engine::CameraSource::SetFront(camera.value());
        OpenCamera(RealTeam());
        runner.RunFor(0.6);
    }
    // The front camera is set through a static call and would outlive this fixture, so it is taken
    // away again for the tests that follow.
    void TearDown() override { engine::CameraSource::SetFront(nullptr); }

    engine::Renderer renderer{engine};
    engine::InputSystem input{engine};
};

TEST_F(PaintedFaceTest, TheSnapshotHoldsTheMaskOnTheFace) {
    qorvote::MaskIconButton* cheeks = nullptr;
    for (auto* b : engine::GameObject::FindObjectsOfType<qorvote::MaskIconButton>())
        if (b->maskName == "cheeks") cheeks = b;
    ASSERT_TRUE(cheeks);
    cheeks->Button_Click();
    Frames(2);
    auto* tracker = engine::GameObject::FindObjectOfType<engine::FaceTracker>();
    ASSERT_TRUE(tracker);
    const auto& face = tracker->face();
    ASSERT_TRUE(face.found);
    ASSERT_TRUE(face.fromLandmarks);

    auto* share = engine::GameObject::FindObjectOfType<NativeShare>();
    ASSERT_TRUE(share);
    share->ShareScreenshotWithText("");
    runner.RunFor(0.3);
    auto bytes = qvtest::ReadFile(share->screenShotPath);
    auto shot = engine::image::Decode(bytes);
    ASSERT_TRUE(shot);
    const NativeShare::Area area = share->CaptureArea();
    // Equal widths mean one snapshot pixel per screen pixel, which snapshotAt relies on: it
    // subtracts the area's origin and does not scale.
    ASSERT_EQ(shot->width, int(area.width));

    const auto* picture = engine::CameraSource::Front()->FrameAt(engine::Time::time())->picture.get();
    const Vec2 size{float(picture->width), float(picture->height)};
    // The size given here must stay the one SetUp passes to SetScreenSize, or every sampled point
    // shifts.
    const engine::Rect shown = engine::FaceTracker::CoverRect(size, {1080, 1920});
    auto snapshotAt = [&](Vec2 picturePoint) {
        Vec2 s = engine::FaceTracker::OnScreen(picturePoint, size, shown);
        // Screen y grows upwards and image rows count downwards, so y is taken from the area's top
        // edge: with an area from 0 to 1920, a point at 1900 reads row 20.
        return Pixel(*shot, int(s.x - area.x), int(area.y + area.height - s.y));
    };
    // A place of the layout on the face: through the mesh triangle that holds it.
    const auto& layout = engine::face::LayoutPoints();
    auto onFace = [&](Vec2 q) -> std::optional<Vec2> {
        for (const auto& t : engine::face::Triangles()) {
            Vec2 a = layout[t[0]], b = layout[t[1]], c = layout[t[2]];
            // The weights u, v and 1 - u - v are found in the flat layout and applied to the same
            // three corners of the tracked face. With u = v = 0.25 the third corner counts for
            // 0.5.
            float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            float u = ((b.y - c.y) * (q.x - c.x) + (c.x - b.x) * (q.y - c.y)) / d;
            float v = ((c.y - a.y) * (q.x - c.x) + (a.x - c.x) * (q.y - c.y)) / d;
            if (u < 0 || v < 0 || u + v > 1) continue;
            return face.points[t[0]] * u + face.points[t[1]] * v + face.points[t[2]] * (1 - u - v);
        }
        return std::nullopt;
    };
    const engine::Texture& mask = *cheeks->maskTexture;
    int painted = 0;
    // Across the left cheek, from the jaw to the nose, level with the cheek's paint.
    for (float t = 0.1f; t < 0.95f; t += 0.1f) {
        const Vec2 q = layout[1] + (layout[31] - layout[1]) * t;
        const Vec2 uv = engine::face::TextureUv(q);
        const int x = std::clamp(int(uv.x * mask.width), 0, mask.width - 1);
        const int y = std::clamp(int(uv.y * mask.height), 0, mask.height - 1);
        // Texels with lower alpha would let skin show through, and the snapshot could not be
        // compared with the mask's colour alone.
        if (mask.rgba[(size_t(y) * mask.width + x) * 4 + 3] < 200) continue;  // unpainted there
        auto at = onFace(q);
        ASSERT_TRUE(at);
        ExpectClose(snapshotAt(*at), TexturePixel(mask, uv), 40, "cheek at " + std::to_string(t));
        // Counted because the loop would also pass if every sample were skipped as unpainted.
        ++painted;
    }
    EXPECT_GE(painted, 3);  // the ring and the middle of the cheek's paint
    // The nose tip has no paint: the snapshot shows the photograph there.
    const Vec2 nose = face.points[engine::face::kNoseTip];
    const uint8_t* p = &picture->rgba[(size_t(nose.y) * picture->width + size_t(nose.x)) * 4];
    ExpectClose(snapshotAt(nose), {p[0], p[1], p[2]}, 30, "nose tip");
}

}  // namespace
