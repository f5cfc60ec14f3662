#include "engine/render/face/CameraFeed.h"

#include "engine/core/Texture.h"
#include "engine/device/camera/CameraSource.h"

namespace engine::face {

CameraFeed::CameraFeed(const FaceDetector& detector) : tracking_(detector), thread_([this] { Run(); }) {}

CameraFeed::~CameraFeed() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CameraFeed::Request(std::shared_ptr<CameraSource> camera, double time) {
    std::shared_ptr<CameraSource> old;
    {
        std::unique_lock lock(mutex_);
        if (camera != camera_) {
            done_.wait(lock, [&] { return !busy_; });
            old = std::move(camera_);  // let go below, on this thread, outside the lock
            camera_ = std::move(camera);
            forget_ = true;
            ready_ = false;
        }
        time_ = time;
        ++requested_;
    }
    wake_.notify_one();
}

bool CameraFeed::Take(Texture& picture, TrackedFace& face, bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) done_.wait(lock, [&] { return finished_ >= requested_; });
    if (!ready_) return false;
    ready_ = false;
    picture.rgba.swap(readyPicture_.rgba);
    picture.width = readyPicture_.width;
    picture.height = readyPicture_.height;
    picture.MarkChanged();
    face = readyPicture_.face;
    return true;
}

void CameraFeed::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || requested_ > finished_; });
        if (stop_) return;
        const uint64_t request = requested_;
        const double time = time_;
        CameraSource* camera = camera_.get();  // held by the owner until this work is done
        if (forget_) {
            forget_ = false;
            tracking_.Reset();
            lastPicture_ = lastVersion_ = 0;
        }
        busy_ = true;
        lock.unlock();
        const bool fresh = camera && Work(*camera, time);
        lock.lock();
        busy_ = false;
        finished_ = request;
        if (fresh) {
            std::swap(readyPicture_, work_);
            ready_ = true;
        }
        done_.notify_all();
    }
}

bool CameraFeed::Work(CameraSource& camera, double time) {
    const CameraFrame* frame = camera.FrameAt(time);
    if (!frame || !frame->picture) return false;
    const Texture& picture = *frame->picture;
    // Each camera frame is looked at once, however many engine frames show it.
    if (picture.id() == lastPicture_ && picture.version() == lastVersion_) return false;
    lastPicture_ = picture.id();
    lastVersion_ = picture.version();
    work_.rgba.assign(picture.rgba.begin(), picture.rgba.end());
    work_.width = picture.width;
    work_.height = picture.height;
    GreyImage::Convert(picture, grey_);
    work_.face = tracking_.Update(grey_);
    return true;
}

}  // namespace engine::face
