/*
 * Reads camera frames and tracks faces on a worker thread, passing results to the owner through a
 * single slot. Request stores the latest wish and wakes Run, which copies it under mutex_, calls
 * Work with the lock released, then marks it finished. Work fills work_ and swaps it into
 * readyPicture_, from where Take swaps it into the caller's objects, so the pixel buffers go round
 * and are reused. ScreenPicture::Cover makes the screen-sized form as part of Work.
 */
#include "engine/render/face/CameraFeed.h"

#include "engine/core/Texture.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/render/face/FaceDetector.h"
#include "engine/render/face/FaceTracker.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace engine::face {

CameraFeed::CameraFeed(const FaceDetector& detector)
    : detector_(detector), tracking_(detector), thread_([this] { Run(); }) {}

CameraFeed::~CameraFeed() {
    {
        // stop_ is set under the mutex so that the thread cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CameraFeed::Request(std::shared_ptr<CameraSource> camera, double time, int screenWidth, int screenHeight) {
    std::shared_ptr<CameraSource> old;
    {
        std::unique_lock lock(mutex_);
        if (camera != camera_) {
            // The thread uses the old camera through a plain pointer without the lock. Waiting
            // keeps that camera alive and also ensures that no result from it arrives after the
            // ready flags are cleared.
            done_.wait(lock, [&] { return !busy_; });
            old = std::move(camera_);  // let go below, on this thread, outside the lock
            camera_ = std::move(camera);
            // The tracking state belongs to the thread, so it is only told to reset it before its
            // next work.
            forget_ = true;
            ready_ = pictureReady_ = false;
        }
        time_ = time;
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
        ++requested_;
    }
    wake_.notify_one();
}

bool CameraFeed::Take(Texture& picture, ScreenPicture& screen, TrackedFace& face, bool wait) {
    std::unique_lock lock(mutex_);
    // A finished request need not have brought anything: with no camera, no frame or an unchanged
    // picture, Take still returns false after the wait.
    if (wait) done_.wait(lock, [&] { return finished_ >= requested_; });
    if (!ready_) return false;
    ready_ = false;
    if (pictureReady_) {
        pictureReady_ = false;
        // The caller's former pixels go back into the slot, and the thread reuses their memory
        // after a later swap.
        picture.rgba.swap(readyPicture_.rgba);
        picture.width = readyPicture_.width;
        picture.height = readyPicture_.height;
        picture.MarkChanged();
        std::swap(screen, readyPicture_.screen);
    }
    face = readyPicture_.face;
    return true;
}

void CameraFeed::HandOver() {
    std::lock_guard lock(mutex_);
    std::swap(readyPicture_, work_);
    ready_ = pictureReady_ = true;
}

void CameraFeed::HandOverFace(const TrackedFace& face) {
    std::lock_guard lock(mutex_);
    // If the picture has not been taken yet, pictureReady_ is still true and one Take delivers
    // both; otherwise the face goes out alone.
    readyPicture_.face = face;
    ready_ = true;
}

void CameraFeed::Run() {
    detector_.hasLandmarks();  // reads the models, unless they were read before
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || requested_ > finished_; });
        // Checked before the request, so work still waiting at shutdown is dropped.
        if (stop_) return;
        // Remembered because requested_ may grow during the work. If 5, 6 and 7 arrive while 4 is
        // in hand, the next round takes 7 and finishes all three at once.
        const uint64_t request = requested_;
        const double time = time_;
        const int screenWidth = screenWidth_, screenHeight = screenHeight_;
        CameraSource* camera = camera_.get();  // held by the owner until this work is done
        if (forget_) {
            forget_ = false;
            tracking_.Reset();
            lastPicture_ = lastVersion_ = 0;
        }
        busy_ = true;
        lock.unlock();
        if (camera) Work(*camera, time, screenWidth, screenHeight);
        lock.lock();
        busy_ = false;
        finished_ = request;
        done_.notify_all();
    }
}

void CameraFeed::Work(CameraSource& camera, double time, int screenWidth, int screenHeight) {
    const CameraFrame* frame = camera.FrameAt(time);
    if (!frame || !frame->picture) return;
    const Texture& picture = *frame->picture;
    // Each camera frame is looked at once, however many engine frames show it.
    if (picture.id() == lastPicture_ && picture.version() == lastVersion_) return;
    lastPicture_ = picture.id();
    lastVersion_ = picture.version();
    // Copied, because these pixels are swapped away to the taker while the camera keeps its own
    // picture.
    work_.rgba.assign(picture.rgba.begin(), picture.rgba.end());
    work_.width = picture.width;
    work_.height = picture.height;
    // Kept apart from work_, so that the search can go on reading it after HandOver has swapped
    // the picture away.
    GreyImage::Convert(picture, grey_);
    if (screenWidth > 0 && screenHeight > 0)
        ScreenPicture::Cover(work_.rgba.data(), work_.width, work_.height, screenWidth, screenHeight, work_.screen);
    else
        work_.screen = {};
    if (tracking_.searching()) {
        // Nothing is painted on this picture unless the search finds a face: it is shown now.
        work_.face = {};
        HandOver();
        // A failed search hands over nothing more, as the picture already went out without a face.
        if (const TrackedFace& face = tracking_.Update(grey_); face.found) HandOverFace(face);
        return;
    }
    work_.face = tracking_.Update(grey_);
    HandOver();
}

void ScreenPicture::Cover(const uint8_t* rgba, int width, int height, int screenWidth, int screenHeight,
                          ScreenPicture& into) {
    into.width = screenWidth;
    into.height = screenHeight;
    into.pixels.resize(size_t(screenWidth) * screenHeight);
    // Wraps the vector's memory without owning it. The writes below land in `into` because their
    // size and type match; a mismatch would make OpenCV allocate a buffer of its own.
    cv::Mat out(screenHeight, screenWidth, CV_8UC4, into.pixels.data());
    if (width <= 0 || height <= 0) {
        out = cv::Scalar::all(0);
        into.opaque = false;
        return;
    }
    const cv::Mat from(height, width, CV_8UC4, const_cast<uint8_t*>(rgba));
    into.opaque = true;
    // Looks at the alpha bytes, 3, 7, 11 and so on, and stops at the first that is not 255.
    for (size_t i = 3, n = size_t(width) * height * 4; i < n && into.opaque; i += 4) into.opaque = rgba[i] == 255;
    // Little-endian ARGB words are B, G, R, A bytes; a picture with clear parts is premultiplied
    // first, so that scaling blends as the renderer's own drawing does.
    cv::Mat bgra;
    if (into.opaque) {
        cv::cvtColor(from, bgra, cv::COLOR_RGBA2BGRA);
    } else {
        cv::Mat premultiplied;
        cv::cvtColor(from, premultiplied, cv::COLOR_RGBA2mRGBA);
        cv::cvtColor(premultiplied, bgra, cv::COLOR_RGBA2BGRA);
    }
    // Scaled whole to the cover size, then the screen's window of it (the picture's middle).
    const Rect shown = FaceTracker::CoverRect({float(width), float(height)}, {float(screenWidth), float(screenHeight)});
    // Rounding must not leave the scaled picture smaller than the screen, or the window cut from
    // it would reach outside.
    const int coverWidth = std::max(screenWidth, int(std::lround(shown.width)));
    const int coverHeight = std::max(screenHeight, int(std::lround(shown.height)));
    if (coverWidth == screenWidth && coverHeight == screenHeight) {
        cv::resize(bgra, out, out.size(), 0, 0, cv::INTER_LINEAR);
        return;
    }
    cv::Mat scaled;
    cv::resize(bgra, scaled, {coverWidth, coverHeight}, 0, 0, cv::INTER_LINEAR);
    const int left = std::clamp(int(std::lround(-shown.x)), 0, coverWidth - screenWidth);
    // The cover rect has y up, rows count from the top. A 500x1000 picture on a 400x400 screen
    // covers 400x800 from y -200 to 600, so 600 - 400 = 200 rows are skipped at the top.
    const int top = std::clamp(int(std::lround(shown.yMax() - screenHeight)), 0, coverHeight - screenHeight);
    scaled(cv::Rect(left, top, screenWidth, screenHeight)).copyTo(out);
}

}  // namespace engine::face
