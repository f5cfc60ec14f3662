#include <gtest/gtest.h>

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
        std::string error;
        auto camera = engine::CaptureCamera::Open(
            (qvtest::SourceDir() / "content/demos/facepaint/astronaut-selfie.jpg").string(), &error);
        ASSERT_TRUE(camera) << error;
        engine::CameraSource::SetFront(camera);
        OpenCamera(RealTeam());
        runner.RunFor(0.6);
    }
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
    ASSERT_EQ(shot->width, int(area.width));

    const auto* picture = engine::CameraSource::Front()->FrameAt(engine::Time::time())->picture.get();
    const Vec2 size{float(picture->width), float(picture->height)};
    const engine::Rect shown = engine::FaceTracker::CoverRect(size, {1080, 1920});
    auto snapshotAt = [&](Vec2 picturePoint) {
        Vec2 s = engine::FaceTracker::OnScreen(picturePoint, size, shown);
        return Pixel(*shot, int(s.x - area.x), int(area.y + area.height - s.y));
    };
    // Places on the mesh edge from the jaw (2) to the nose (31): the same fraction along the edge
    // on the face and in the layout.
    const auto& layout = engine::face::LayoutPoints();
    auto along = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    const engine::Texture& mask = *cheeks->maskTexture;
    for (float t : {0.5f, 0.22f, 0.78f}) {
        Vec2 onFace = along(face.points[2], face.points[31], t);
        Rgb want = TexturePixel(mask, engine::face::TextureUv(along(layout[2], layout[31], t)));
        ExpectClose(snapshotAt(onFace), want, 40, "cheek at " + std::to_string(t));
    }
    // The nose tip has no paint: the snapshot shows the photograph there.
    const Vec2 nose = face.points[engine::face::kNoseTip];
    const uint8_t* p = &picture->rgba[(size_t(nose.y) * picture->width + size_t(nose.x)) * 4];
    ExpectClose(snapshotAt(nose), {p[0], p[1], p[2]}, 30, "nose tip");
}

}  // namespace
