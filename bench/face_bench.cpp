// Face tracking per camera frame (grey conversion, detection around the last face or a search of
// the whole frame, landmarks) at the front camera's usual sizes, and the camera scene's whole
// frame with tracking (1080 x 1920: tracking, the camera picture, the face mesh, the interface).
// Everything on one core: OpenCV's worker threads are off. Run under `taskset -c 0` to be sure.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

#include "bench/GoalRatios.h"
#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/formats/Image.h"
#include "engine/render/face/FaceDetector.h"
#include "engine/render/face/FaceTracker.h"
#include "engine/render/face/FaceTracking.h"
#include "engine/render/face/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/systems/UiSystems.h"

namespace bench {
extern const char* const kSourceDir;  // qv_bench_paths
}

namespace {

const cv::Mat& Portrait() {
    static const cv::Mat rgba = [] {
        auto bytes = engine::ReadFile(std::string(bench::kSourceDir) + "/tests/fixtures/faces/astronaut.png");
        auto img = engine::image::Decode(std::span<const uint8_t>(bytes.value()));
        return img ? cv::Mat(img->height, img->width, CV_8UC4, img->rgba.data()).clone() : cv::Mat();
    }();
    return rgba;
}

// A second of camera frames (30) of a selfie: the face a third of the frame's height, drifting
// and turning a little, as a hand-held phone does.
std::vector<engine::TexturePtr> Selfie(int width, int height, bool withFace = true) {
    std::vector<engine::TexturePtr> frames;
    const double scale = height / 3.0 / 88;
    for (int i = 0; i < 30; ++i) {
        cv::Mat m = cv::getRotationMatrix2D({223, 127}, 6 * std::sin(i * 0.2), scale);
        m.at<double>(0, 2) += width / 2.0 + 20 * std::sin(i * 0.3) - 223;
        m.at<double>(1, 2) += height / 2.0 + 10 * std::cos(i * 0.25) - 127;
        cv::Mat out;
        if (withFace)
            cv::warpAffine(Portrait(), out, m, {width, height}, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        else
            out = cv::Mat(height, width, CV_8UC4, cv::Scalar(90, 100, 110, 255));
        auto t = engine::Texture::Create(width, height, "frame");
        t->rgba.assign(out.data, out.data + out.total() * 4);
        t->MarkChanged();
        frames.push_back(t);
    }
    return frames;
}

void Tracking(benchmark::State& state, bool withFace) {
    cv::setNumThreads(1);
    engine::SetLogToStderr(false);
    auto frames = Selfie(int(state.range(0)), int(state.range(1)), withFace);
    engine::face::FaceDetector::Shared().hasLandmarks();  // the model is read once, before timing
    engine::face::FaceTracking tracking(engine::face::FaceDetector::Shared());
    engine::face::GreyImage grey;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        engine::face::GreyImage::Convert(*frames[i++ % frames.size()], grey);
        found += tracking.Update(grey).found;
    }
    state.counters["found"] = benchmark::Counter(double(found) / double(i));
}

// A face in view: followed frame to frame.
void BM_TrackingPerCameraFrame(benchmark::State& state) { Tracking(state, true); }
BENCHMARK(BM_TrackingPerCameraFrame)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// No face in view: the search of the whole frame, every third frame.
void BM_SearchingPerCameraFrame(benchmark::State& state) { Tracking(state, false); }
BENCHMARK(BM_SearchingPerCameraFrame)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// A camera as a device gives it: one texture whose pixels are replaced by the next capture every
// camera frame (the renderer and the tracker see a changed picture each time, nothing cached).
class LiveCamera : public engine::CameraSource {
public:
    explicit LiveCamera(std::vector<engine::TexturePtr> captures) : captures_(std::move(captures)) {
        const auto& first = *captures_.front();
        picture_ = engine::Texture::Create(first.width, first.height, "camera");
        frame_.picture = picture_;
        AddFrame(picture_, std::nullopt);
    }
    const engine::CameraFrame* FrameAt(double time) override {
        const long long index = std::llround(time / frameSeconds);
        if (index != shown_) {
            shown_ = index;
            picture_->rgba = captures_[size_t(index) % captures_.size()]->rgba;
            picture_->MarkChanged();
        }
        return &frame_;
    }

private:
    std::vector<engine::TexturePtr> captures_;
    engine::TexturePtr picture_;
    engine::CameraFrame frame_;
    long long shown_ = -1;
};

// The camera scene's frame: a new 720 x 1280 camera frame every engine frame, tracked, drawn
// behind a full interface (headline, frame, mask list, buttons) with the mask on the face.
void BM_CameraSceneFrameWithTracking(benchmark::State& state) {
    cv::setNumThreads(1);
    engine::SetLogToStderr(false);
    engine::Engine engine;
    engine.SetScreenSize(1080, 1920);
    engine::UiSystems ui(engine);
    auto camera = std::make_shared<LiveCamera>(Selfie(720, 1280));
    camera->trackFaces = true;
    camera->frameSeconds = 1.0 / 30;
    engine::CameraSource::SetFront(camera);
    auto& layer = engine::GameObject::Create("face layer");
    auto mask = engine::Texture::Create(512, 512, "mask");
    for (size_t k = 0; k < mask->rgba.size(); k += 4) mask->rgba[k] = 200, mask->rgba[k + 3] = (k / 4) % 7 ? 0 : 230;
    mask->MarkChanged();
    layer.AddComponent<engine::MeshRenderer>().material.mainTexture = mask;
    auto& tracker = engine::GameObject::Create("tracker").AddComponent<engine::FaceTracker>();
    tracker.faceLayer = &layer;
    // The interface over it: bars, the photo frame, eight mask buttons, the camera button.
    const engine::Rect boxes[] = {{0, 1700, 1080, 220}, {0, 480, 1080, 960}, {0, 0, 1080, 200}, {440, 10, 200, 180}};
    for (const auto& r : boxes) {
        auto& go = engine::GameObject::Create("box");
        auto& t = go.transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {r.x, r.y};
        t.sizeDelta = r.size();
        go.AddComponent<engine::Image>().color = engine::Color(0.8f, 0.1f, 0.2f, 0.6f);
    }
    for (int i = 0; i < 8; ++i) {
        auto& go = engine::GameObject::Create("mask button");
        auto& t = go.transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {20.0f + i * 215, 260};
        t.sizeDelta = {190, 190};
        go.AddComponent<engine::Image>().color = engine::Color(0.9f, 0.9f, 0.9f, 1);
    }
    engine::face::FaceDetector::Shared().hasLandmarks();
    engine.Step(1.0 / 30);
    for (auto _ : state) engine.Step(1.0 / 30);
    state.counters["found"] = tracker.face().found;
    engine::CameraSource::SetFront(nullptr);
}
BENCHMARK(BM_CameraSceneFrameWithTracking)->Unit(benchmark::kMillisecond);

}  // namespace

// No goals of its own: the shared main, so it takes the same command line as the others.
int main(int argc, char** argv) { return benchbase::RunWithGoals(argc, argv, {}); }
