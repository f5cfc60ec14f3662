#pragma once
// Video files and webcams through OpenCV's capture layer, loaded only when a camera first needs it:
// the layer brings some 240 shared libraries (codecs, streaming, imaging) that every program of the
// project would otherwise load at each start, whether it opens a camera or not.
//
// Contract:
// - NewVideoInput() loads the video module (libqv_videoio.so, built beside the programs) once per
//   process and gives a closed input; it fails with a message when the module cannot be loaded.
// - An input opens a file (through FFmpeg) or a V4L2 device, grabs (skips) or reads frames as BGR
//   pictures, and says the stream's frame rate. One thread at a time uses an input.
//
//   auto input = engine::NewVideoInput();
//   if (input.ok() && input.value()->OpenFile("face.avi")) input.value()->Read(bgr);
#include <memory>
#include <string>

#include <opencv2/core/mat.hpp>

#include "engine/base/Result.h"

namespace engine {

class VideoInput {
public:
    virtual ~VideoInput() = default;
    virtual bool OpenFile(const std::string& path) = 0;
    virtual bool OpenDevice(int index) = 0;
    virtual void Release() = 0;
    virtual bool Grab() = 0;
    virtual bool Read(cv::Mat& bgr) = 0;
    virtual double Fps() const = 0;
};

Result<std::unique_ptr<VideoInput>> NewVideoInput();

}  // namespace engine

// The module's one entry point (C linkage, so it is found by name).
extern "C" engine::VideoInput* qv_new_video_input();
