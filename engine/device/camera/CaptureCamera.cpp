/*
 * Opens a picture, a webcam or a video file as a camera and keeps its current frame in a single
 * texture that is overwritten in place. Open probes the source and obtains a first picture before
 * returning, so a dead source fails there and not in FrameAt. A video is decoded on demand in the
 * thread that calls FrameAt, while a webcam has a reader thread that passes its newest picture
 * over under a mutex. A still picture needs none of this and becomes a plain one-frame
 * CameraSource.
 */
#include "engine/device/camera/CaptureCamera.h"

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/base/Files.h"
#include "engine/device/TextureImages.h"
#include "engine/device/camera/VideoInput.h"
#include "engine/formats/Ascii.h"
#include "engine/formats/Image.h"

namespace engine {

namespace {

// Only text is lowered, so end must be given in lower case.
bool EndsWith(std::string_view text, std::string_view end) {
    const std::string s = AsciiLower(text);
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}


// BGR from the capture layer into the texture's RGBA, one buffer for the camera's life.
void CopyInto(const cv::Mat& bgr, Texture& texture) {
    texture.width = bgr.cols;
    texture.height = bgr.rows;
    texture.rgba.resize(size_t(bgr.cols) * bgr.rows * 4);
    // This Mat wraps the texture's own buffer. Size and type already match what cvtColor produces,
    // so it writes straight into the texture without allocating; the resize above must therefore
    // come first.
    cv::Mat rgba(bgr.rows, bgr.cols, CV_8UC4, texture.rgba.data());
    cv::cvtColor(bgr, rgba, bgr.channels() == 1 ? cv::COLOR_GRAY2RGBA : cv::COLOR_BGR2RGBA);
    texture.MarkChanged();
}

}  // namespace

struct CaptureCamera::Impl {
    std::string source;
    bool webcam = false;
    int device = 0;
    std::unique_ptr<VideoInput> capture;
    double fps = 30;
    CameraFrame frame;

    // Video: the index of the frame in `frame` (-1 before the first), the length once known.
    long shown = -1;
    long length = 0;

    // Webcam: the capture thread's newest frame.
    std::mutex mutex;
    cv::Mat newest;
    bool fresh = false;
    std::atomic<bool> stop{false};
    std::thread reader;

    // Rewinds by opening the file anew; shown goes back to -1 so that the next frame read counts
    // as index 0.
    bool Reopen() {
        capture->Release();
        shown = -1;
        return capture->OpenFile(source);
    }

    const CameraFrame* VideoFrame(double time) {
        // The small addend absorbs rounding: 0.29 * 100 comes out just under 29 in floating point
        // and would floor to frame 28. NaN, infinite and negative times fall back to frame 0.
        long target = std::isfinite(time) && time > 0 ? long(std::floor(time * fps + 1e-6)) : 0;
        if (length > 0) target %= length;
        if (target == shown) return &frame;
        // The capture is only ever stepped forward, so an earlier frame, as after a loop, is
        // reached by starting over.
        if (target < shown && !Reopen()) return shown >= 0 ? &frame : nullptr;
        cv::Mat bgr;
        // With shown at 4 and target 7, frames 5 and 6 are grabbed and only 7 is read into bgr.
        while (shown < target) {
            // Frames that are passed over are only grabbed, not decoded into pictures.
            bool ok = shown + 1 < target ? capture->Grab() : capture->Read(bgr);
            if (!ok) {
                if (shown < 0) return nullptr;  // nothing readable at all
                // The length is learned by running into the end. If frame 9 was the last and the
                // target is 12, length becomes 10 and the target 2, and the loop goes on from the
                // reopened start.
                length = shown + 1;
                target %= length;
                if (!Reopen()) return nullptr;
                continue;
            }
            ++shown;
        }
        if (!bgr.empty()) CopyInto(bgr, *frame.picture);
        return &frame;
    }

    void ReadWebcam() {
        cv::Mat bgr;
        while (!stop.load()) {
            if (!capture->Read(bgr) || bgr.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            cv::flip(bgr, bgr, 1);  // a front camera shows the user as a mirror does
            std::lock_guard lock(mutex);
            // Reading and flipping happen outside the lock, and the swap exchanges the matrices
            // without copying pixels, so the reader holds the lock only briefly.
            std::swap(newest, bgr);
            fresh = true;
        }
    }

    const CameraFrame* WebcamFrame() {
        std::lock_guard lock(mutex);
        // Without a fresh picture the texture is left alone and not marked changed, so the same
        // frame is not taken for a new one.
        if (fresh) {
            CopyInto(newest, *frame.picture);
            fresh = false;
        }
        return frame.picture->width > 0 ? &frame : nullptr;
    }
};

Result<std::shared_ptr<CameraSource>> CaptureCamera::Open(const std::string& source) {
    if (source.empty()) return Fail("no camera named");
    // Failures come back as our own messages; the capture layer's own console lines are noise.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    if (EndsWith(source, ".png") || EndsWith(source, ".jpg") || EndsWith(source, ".jpeg")) {
        auto bytes = ReadFile(source);
        if (!bytes.ok()) return Fail("cannot read the picture " + source + ": " + bytes.error());
        auto picture = image::Decode(std::span<const uint8_t>(bytes.value()));
        if (!picture) return Fail("the picture " + source + ": " + picture.error());
        auto still = std::make_shared<CameraSource>();
        still->trackFaces = true;
        still->AddFrame(TextureFromImage(std::move(*picture), source), std::nullopt);
        return std::shared_ptr<CameraSource>(still);
    }
    auto impl = std::make_unique<Impl>();
    impl->source = source;
    impl->frame.picture = Texture::Create(0, 0, "camera");
    auto input = NewVideoInput();
    if (!input.ok()) return Fail("cannot open the camera " + source + ": " + input.error());
    impl->capture = std::move(input.value());
    if (source == "webcam" || source.rfind("webcam:", 0) == 0) {
        impl->webcam = true;
        // The prefix "webcam:" is 7 characters long, so "webcam" and a bare "webcam:" both keep
        // device 0. Parsing must consume all that follows, which refuses "webcam:2x".
        if (source.size() > 7) {
            auto [end, ec] = std::from_chars(source.data() + 7, source.data() + source.size(), impl->device);
            if (ec != std::errc() || end != source.data() + source.size() || impl->device < 0)
                return Fail("webcam number expected after \"webcam:\"");
        }
        if (!impl->capture->OpenDevice(impl->device))
            return Fail("cannot open the webcam /dev/video" + std::to_string(impl->device));
        cv::Mat first;
        if (!impl->capture->Read(first) || first.empty())
            return Fail("the webcam /dev/video" + std::to_string(impl->device) + " gives no picture");
        cv::flip(first, first, 1);
        CopyInto(first, *impl->frame.picture);
    } else {
        if (!impl->Reopen()) return Fail("cannot open the video " + source);
        double fps = impl->capture->Fps();
        // A rate that is not finite, not positive or above 240 is ignored and the default of 30
        // stays.
        if (std::isfinite(fps) && fps > 0 && fps <= 240) impl->fps = fps;
        if (!impl->VideoFrame(0)) return Fail("the video " + source + " has no readable frame");
    }
    auto camera = std::shared_ptr<CaptureCamera>(new CaptureCamera(std::move(impl)));
    camera->trackFaces = true;
    camera->frameSeconds = 1.0 / camera->impl_->fps;
    // Started last, once the first picture is in place, because from here on the capture belongs
    // to the reader thread. The thread holds a raw Impl pointer, which stays valid because the
    // destructor joins before impl_ is released.
    if (camera->impl_->webcam) camera->impl_->reader = std::thread([raw = camera->impl_.get()] { raw->ReadWebcam(); });
    return std::shared_ptr<CameraSource>(camera);
}

CaptureCamera::CaptureCamera(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

CaptureCamera::~CaptureCamera() {
    impl_->stop = true;
    // A video has no running reader, hence the joinable test. For a webcam the join waits until a
    // read in progress returns.
    if (impl_->reader.joinable()) impl_->reader.join();
}

double CaptureCamera::fps() const { return impl_->fps; }

const CameraFrame* CaptureCamera::FrameAt(double time) {
    return impl_->webcam ? impl_->WebcamFrame() : impl_->VideoFrame(time);
}

}  // namespace engine
