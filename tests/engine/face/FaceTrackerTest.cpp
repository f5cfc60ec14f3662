#include <gtest/gtest.h>

#include <opencv2/videoio.hpp>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/TextureImages.h"
#include "engine/device/camera/CaptureCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/face/FaceDetector.h"
#include "engine/render/face/FaceTracker.h"
#include "engine/render/face/MeshRenderer.h"
#include "engine/core/Clock.h"
#include "tests/engine/face/FacePictures.h"

namespace {

using namespace facetest;
using engine::Vec2;
namespace fs = std::filesystem;

// Where the face is in frame i of the test video: moving right and down, turning from -12 to +12
// degrees; after kFaceFrames the face has left and the frames show the backdrop only.
constexpr int kFaceFrames = 24, kEmptyFrames = 8;
constexpr double kFps = 15;
cv::Mat VideoFrame(int i) {
    if (i >= kFaceFrames) return cv::Mat(480, 640, CV_8UC4, kBackdrop);
    const float t = float(i) / (kFaceFrames - 1);
    return Placed({640, 480}, {200 + 240 * t, 200 + 60 * t}, 1.1, -12 + 24 * t);
}

fs::path WriteVideo(const fs::path& folder, int frames = kFaceFrames + kEmptyFrames,
                    const std::function<cv::Mat(int)>& frame = VideoFrame) {
    fs::path file = folder / "moving-face.avi";
    cv::VideoWriter writer(file.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), kFps, {640, 480});
    EXPECT_TRUE(writer.isOpened());
    cv::Mat bgr;
    for (int i = 0; i < frames; ++i) {
        cv::cvtColor(frame(i), bgr, cv::COLOR_RGBA2BGR);
        writer.write(bgr);
    }
    return file;
}

// A camera scene on a screen of the camera's size: the tracker and a face layer with a picture.
class FaceTrackerTest : public ::testing::Test {
protected:
    FaceTrackerTest() : runner(engine, clock, 1 / kFps) {
        engine::SetLogToStderr(false);
        engine.SetScreenSize(640, 480);
        layer = &engine::GameObject::Create("FaceLayer");
        mesh = &layer->AddComponent<engine::MeshRenderer>();
        tracker = &engine::GameObject::Create("Tracker").AddComponent<engine::FaceTracker>();
        tracker->faceLayer = layer;
    }
    ~FaceTrackerTest() override {
        engine::CameraSource::SetFront(nullptr);
        engine::SetLogToStderr(true);
    }

    // Screen place (y up) of a picture point on this screen, where picture and screen match.
    static Vec2 OnScreen(Vec2 p) { return {p.x, 480 - p.y}; }

    engine::Engine engine;
    engine::Renderer renderer{engine};
    engine::VirtualClock clock;
    engine::FrameRunner runner;
    testsupport::TempFolder folder{"face"};
    engine::GameObject* layer = nullptr;
    engine::MeshRenderer* mesh = nullptr;
    engine::FaceTracker* tracker = nullptr;
};

TEST_F(FaceTrackerTest, TheLayerFollowsAFaceAcrossAVideoAndHidesWhenItLeaves) {
    auto opened = engine::CaptureCamera::Open(WriteVideo(folder.path()).string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto camera = opened.value();
    engine::CameraSource::SetFront(camera);
    mesh->material.mainTexture = engine::Texture::Create(4, 4, "mask");
    auto& detector = engine::face::FaceDetector::Shared();

    // The engine's first frame already shows the video's second one.
    for (int i = 1; i < kFaceFrames; ++i) {
        runner.Frame();
        // What the detector and the landmark model make of the very frame on screen.
        const engine::CameraFrame* frame = camera->FrameAt(engine::Time::time());
        ASSERT_TRUE(frame);
        auto grey = engine::face::GreyImage::Of(*frame->picture);
        auto faces = detector.Detect(grey);
        ASSERT_FALSE(faces.empty()) << "frame " << i;
        auto expected = engine::face::TrackedFace::FromLandmarks(detector.Landmarks(grey, faces[0].box));
        const auto& t = layer->transform();
        SCOPED_TRACE("frame " + std::to_string(i));
        const Vec2 centre = OnScreen(expected.centre);
        EXPECT_NEAR(t.anchoredPosition.x, centre.x, 4);
        EXPECT_NEAR(t.anchoredPosition.y, centre.y, 4);
        EXPECT_NEAR(t.sizeDelta.x, expected.size, expected.size * 0.06f);
        EXPECT_NEAR(engine::DeltaAngle(expected.roll, t.localEulerAngles.z), 0, 3);
        ASSERT_EQ(mesh->mesh.vertices.size(), size_t(engine::face::kPointCount));
        for (int k : {int(engine::face::kChin), int(engine::face::kNoseTip), int(engine::face::kMouthLeft)}) {
            Vec2 d = mesh->mesh.vertices[k] - OnScreen(expected.points[k]);
            EXPECT_LT(d.Length(), 5) << "point " << k;
        }
    }
    // The face has left: within a few camera frames the mesh is gone and nothing is painted.
    int hiddenAfter = -1;
    for (int i = 0; i < kEmptyFrames && hiddenAfter < 0; ++i) {
        runner.Frame();
        if (mesh->mesh.empty()) hiddenAfter = i + 1;
    }
    EXPECT_GE(hiddenAfter, 1);
    EXPECT_LE(hiddenAfter, 4);
    EXPECT_FALSE(tracker->face().found);
}

// A face the detector is unsure of for a moment (a quick movement blurs it) keeps its mask where it
// is; once the face has left, the mask goes as quickly as ever.
TEST_F(FaceTrackerTest, AFaceTheDetectorIsUnsureOfKeepsItsMaskUntilItLeaves) {
    constexpr int kFrames = 24, kGone = 6, kBlurFrom = 10, kBlurTo = 15;
    const auto centreAt = [](int i) { return cv::Point2f(240 + 6.0f * i, 220 + 2.0f * i); };
    const auto frameAt = [&](int i) {
        if (i >= kFrames) return cv::Mat(480, 640, CV_8UC4, kBackdrop);
        cv::Mat picture = Placed({640, 480}, centreAt(i), 1.1);
        if (i < kBlurFrom || i > kBlurTo) return picture;
        cv::Mat blurred, streak = cv::Mat::ones(1, 23, CV_32F) / 23.0f;
        cv::filter2D(picture, blurred, -1, streak);
        return blurred;
    };
    auto opened = engine::CaptureCamera::Open(WriteVideo(folder.path(), kFrames + kGone, frameAt).string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    engine::CameraSource::SetFront(opened.value());
    mesh->material.mainTexture = engine::Texture::Create(4, 4, "mask");

    // The engine's first frame already shows the video's second one.
    for (int i = 1; i < kFrames; ++i) {
        runner.Frame();
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_TRUE(tracker->face().found);
        EXPECT_FALSE(mesh->mesh.empty());
        const cv::Point2f c = centreAt(i);
        const Vec2 d = layer->transform().anchoredPosition - OnScreen({c.x, c.y});
        EXPECT_LT(d.Length(), 0.2f * tracker->face().size);
    }
    int hiddenAfter = -1;
    for (int i = 0; i < kGone && hiddenAfter < 0; ++i) {
        runner.Frame();
        if (mesh->mesh.empty()) hiddenAfter = i + 1;
    }
    EXPECT_GE(hiddenAfter, 1);
    EXPECT_LE(hiddenAfter, 4);
}

// The shipped sample video (made with the content: a selfie swaying and turning for 4 s at 30
// frames a second), frame by frame on a phone's screen: the mask is on the face all through the
// loop, where the detector sees the face.
TEST_F(FaceTrackerTest, TheSampleCameraVideoWearsTheMaskThroughItsLoop) {
    const fs::path video = testsupport::BuildDir() / "camera/face-moving.avi";
    auto opened = engine::CaptureCamera::Open(video.string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto camera = opened.value();
    engine::CameraSource::SetFront(camera);
    mesh->material.mainTexture = engine::Texture::Create(4, 4, "mask");
    // A phone's screen shape, small: drawing is not what is looked at here.
    const Vec2 screen{270, 480};
    engine.SetScreenSize(int(screen.x), int(screen.y));
    engine::FrameRunner cameraFrames(engine, clock, camera->frameSeconds);
    const int loop = int(std::lround(4 / camera->frameSeconds));
    int masked = 0;
    for (int i = 0; i < loop; ++i) {
        cameraFrames.Frame();
        if (!mesh->mesh.empty()) ++masked;
        if (i % 20 != 7) continue;
        // Now and then: where the detector finds the face in the very frame on screen.
        SCOPED_TRACE("frame " + std::to_string(i));
        const engine::CameraFrame* frame = camera->FrameAt(engine::Time::time());
        ASSERT_TRUE(frame);
        auto faces =
            engine::face::FaceDetector::Shared().Detect(engine::face::GreyImage::Of(*frame->picture), 160, {}, 0.5f);
        EXPECT_FALSE(faces.empty());
        if (faces.empty()) continue;
        const Vec2 picture{float(frame->picture->width), float(frame->picture->height)};
        const Vec2 centre = engine::FaceTracker::OnScreen(
            faces[0].box.center(), picture, engine::FaceTracker::CoverRect(picture, screen));
        const float side = faces[0].box.width * screen.y / picture.y;
        EXPECT_LT((layer->transform().anchoredPosition - centre).Length(), 0.15f * side);
        EXPECT_NEAR(layer->transform().sizeDelta.x, side, 0.2f * side);
    }
    EXPECT_GE(masked, loop * 95 / 100) << masked << " of " << loop << " frames with the mask";
}

// Colours by place in the texture: red grows to the right, green downwards.
engine::TexturePtr UvTexture() {
    auto tex = engine::Texture::Create(256, 256, "uv");
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &tex->rgba[(size_t(y) * 256 + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 0, p[3] = 255;
        }
    tex->MarkChanged();
    return tex;
}

// The texture is laid on the face by its points: at each landmark the screen shows the texture's
// colour at that point's place in the layout, on a turned face too.
TEST_F(FaceTrackerTest, TheMaskIsLaidOnTheFaceByItsPoints) {
    for (double degrees : {0.0, 20.0}) {
        SCOPED_TRACE("turned " + std::to_string(degrees));
        fs::path still = folder.path() / ("face" + std::to_string(int(degrees)) + ".png");
        SavePng(Placed({640, 480}, {320, 250}, 1.3, degrees), still);
        auto opened = engine::CaptureCamera::Open(still.string());
        ASSERT_TRUE(opened.ok()) << opened.error();
        auto camera = opened.value();
        engine::CameraSource::SetFront(camera);
        mesh->material.mainTexture = UvTexture();
        runner.Frame();
        runner.Frame();
        ASSERT_TRUE(tracker->face().found);
        const auto& layout = engine::face::LayoutPoints();
        int checked = 0;
        for (int k = 0; k < engine::face::kPointCount; ++k) {
            // Inner points only: the mesh's outline has no neighbour beyond it.
            if (k <= 16 || k >= engine::face::kForeheadFirst) continue;
            Vec2 s = mesh->mesh.vertices[k];
            auto px = renderer.ReadPixels({std::round(s.x) - 0.5f, std::round(s.y) - 0.5f, 1, 1});
            ASSERT_EQ(px.rgba.size(), 4u);
            Vec2 uv = engine::face::TextureUv(layout[k]);
            EXPECT_NEAR(px.rgba[0], uv.x * 255, 14) << "point " << k;
            EXPECT_NEAR(px.rgba[1], uv.y * 255, 14) << "point " << k;
            EXPECT_EQ(px.rgba[2], 0) << "point " << k;
            ++checked;
        }
        EXPECT_GT(checked, 40);
    }
}

// A camera of real pictures that hands out its still only once the test opens the gate: the
// tracker's thread is held in the middle of reading a camera frame.
class GatedCamera : public engine::CameraSource {
public:
    explicit GatedCamera(engine::TexturePtr picture) : still_{std::move(picture), std::nullopt} { trackFaces = true; }
    const engine::CameraFrame* FrameAt(double) override {
        std::unique_lock lock(mutex_);
        // Bounded, so a frame that wrongly waits for the tracker fails the test instead of hanging.
        if (!opened_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; })) timedOut_ = true;
        return &still_;
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool timedOut() {
        std::lock_guard lock(mutex_);
        return timedOut_;
    }

private:
    engine::CameraFrame still_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false, timedOut_ = false;
};

// In real time a frame never waits for the camera or the tracker: it goes on without a picture
// while the tracker's thread is busy, then shows the picture with the mask on its face.
TEST_F(FaceTrackerTest, InRealTimeTheFrameNeverWaitsForTheTracker) {
    const cv::Mat still = Placed({640, 480}, {320, 250}, 1.3);
    auto camera = std::make_shared<GatedCamera>(engine::TextureFromImage(ImageOf(still), "gated"));
    engine::CameraSource::SetFront(camera);
    mesh->material.mainTexture = UvTexture();
    engine.SetRealTime(true);
    const auto backdropAt = [&](float x, float y) {
        auto px = renderer.ReadPixels({x, y, 1, 1});
        return px.rgba.size() == 4 && std::abs(px.rgba[0] - int(kBackdrop[0])) <= 3 &&
               std::abs(px.rgba[1] - int(kBackdrop[1])) <= 3;
    };
    for (int i = 0; i < 3; ++i) runner.Frame();
    EXPECT_FALSE(camera->timedOut());
    EXPECT_FALSE(tracker->face().found);
    EXPECT_TRUE(mesh->mesh.empty());
    EXPECT_FALSE(backdropAt(10, 10)) << "no camera picture is shown before the tracker hands one over";

    camera->Open();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!tracker->face().found && std::chrono::steady_clock::now() < end) {
        runner.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(tracker->face().found);
    runner.Frame();  // drawn with the face placed
    EXPECT_TRUE(backdropAt(10, 10));
    EXPECT_EQ(mesh->mesh.vertices.size(), size_t(engine::face::kPointCount));
    const Vec2 nose = mesh->mesh.vertices[engine::face::kNoseTip];
    auto px = renderer.ReadPixels({std::round(nose.x) - 0.5f, std::round(nose.y) - 0.5f, 1, 1});
    ASSERT_EQ(px.rgba.size(), 4u);
    const Vec2 uv = engine::face::TextureUv(engine::face::LayoutPoints()[engine::face::kNoseTip]);
    EXPECT_NEAR(px.rgba[0], uv.x * 255, 14);
    EXPECT_NEAR(px.rgba[1], uv.y * 255, 14);
    EXPECT_FALSE(camera->timedOut());
}

TEST_F(FaceTrackerTest, ADescribedFaceIsPlacedInItsRectangleUpright) {
    auto camera = std::make_shared<engine::CameraSource>();
    camera->AddFrame(engine::Texture::Create(64, 48, "still"), engine::Rect(0.25f, 0.5f, 0.5f, 0.25f));
    engine::CameraSource::SetFront(camera);
    runner.Frame();
    const auto& t = layer->transform();
    // The rectangle is 320 x 120 on this screen, from (160, 240): the face box is its width wide.
    EXPECT_NEAR(t.anchoredPosition.x, 320, 0.5f);
    EXPECT_NEAR(t.anchoredPosition.y, 300, 0.5f);
    EXPECT_NEAR(t.sizeDelta.x, 320, 0.5f);
    EXPECT_EQ(t.localEulerAngles.z, 0);
    EXPECT_FALSE(mesh->mesh.empty());
    auto noFace = std::make_shared<engine::CameraSource>();
    noFace->AddFrame(engine::Texture::Create(64, 48, "no face"), std::nullopt);
    engine::CameraSource::SetFront(noFace);
    runner.Frame();
    EXPECT_TRUE(mesh->mesh.empty());
}

TEST(CaptureCamera, OpenFailsWithAReason) {
    struct Case {
        std::string source, reason;
    };
    for (const Case& c : {Case{"", "no camera"}, Case{"/nonexistent/face.png", "face.png"},
                          Case{"/nonexistent/clip.avi", "cannot open the video"},
                          Case{"webcam:x", "webcam number"}, Case{"webcam:99", "/dev/video99"}}) {
        auto opened = engine::CaptureCamera::Open(c.source);
        EXPECT_FALSE(opened.ok()) << c.source;
        EXPECT_NE(opened.error().find(c.reason), std::string::npos) << c.source << ": " << opened.error();
    }
}

// A video plays at its own rate on the engine's clock and starts again after its end.
TEST_F(FaceTrackerTest, AVideoPlaysAtItsRateAndLoops) {
    auto opened = engine::CaptureCamera::Open(WriteVideo(folder.path()).string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    auto camera = opened.value();
    EXPECT_NEAR(1 / camera->frameSeconds, kFps, 0.01);
    auto meanAt = [&](double t) {
        const engine::CameraFrame* f = camera->FrameAt(t);
        EXPECT_TRUE(f);
        return f ? cv::mean(cv::Mat(f->picture->height, f->picture->width, CV_8UC4, f->picture->rgba.data())) : cv::Scalar();
    };
    const double length = (kFaceFrames + kEmptyFrames) / kFps;
    cv::Scalar empty = meanAt(length - 0.5 / kFps);
    EXPECT_NEAR(empty[0], kBackdrop[0], 3);
    cv::Scalar first = meanAt(0.2 / kFps), again = meanAt(length + 0.2 / kFps);
    EXPECT_GT(std::abs(first[0] - kBackdrop[0]), 3);
    EXPECT_NEAR(again[0], first[0], 1);
    EXPECT_NEAR(again[1], first[1], 1);
}

}  // namespace
