// The video module (libqv_videoio.so): VideoInput over cv::VideoCapture. Loaded by
// engine/device/camera/VideoInput.cpp on first use, so only programs that open a video or a
// webcam load OpenCV's capture layer.
#include <opencv2/videoio.hpp>

#include "engine/device/camera/VideoInput.h"

namespace {

class CaptureInput final : public engine::VideoInput {
public:
    bool OpenFile(const std::string& path) override { return capture_.open(path, cv::CAP_FFMPEG); }
    bool OpenDevice(int index) override { return capture_.open(index, cv::CAP_V4L2); }
    void Release() override { capture_.release(); }
    bool Grab() override { return capture_.grab(); }
    bool Read(cv::Mat& bgr) override { return capture_.read(bgr); }
    double Fps() const override { return capture_.get(cv::CAP_PROP_FPS); }

private:
    cv::VideoCapture capture_;
};

}  // namespace

extern "C" engine::VideoInput* qv_new_video_input() { return new CaptureInput(); }
