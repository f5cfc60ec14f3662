#pragma once
// A camera of real pictures, through OpenCV's video capture (engine/device/camera/VideoInput.h): a video file or a webcam (V4L2); a
// still picture is a one-frame camera. Its faces are found by the face tracker (trackFaces).
//
// Contract:
// - Open() takes "webcam" or "webcam:N" (/dev/videoN, default 0), a PNG or JPEG picture, or a
//   video file (any container and codec the system's capture layer reads). It fails with a
//   message when the source cannot be opened or gives no frame.
// - A video plays at its own frame rate on the engine's clock and loops: FrameAt(t) is the frame
//   shown at t seconds (decoding forward, skipping what was not shown; back to the start after the
//   end). Deterministic under the virtual clock.
// - A webcam is read on a capture thread of its own, which keeps only the newest frame; FrameAt
//   hands over that frame (the time is not used), mirrored left to right as a phone's front
//   camera shows the user. The thread ends with the camera.
// - Every frame is one texture whose pixels are replaced (version() grows), RGBA, rows from the
//   top. FrameAt is called by one thread at a time (the face tracker calls it on its own thread),
//   and so is the texture read.
//
//   auto camera = engine::CaptureCamera::Open("webcam:0");
//   if (!camera.ok()) engine::Log(camera.error());
//   if (camera) engine::CameraSource::SetFront(camera);
#include <memory>
#include <string>

#include "engine/device/camera/CameraSource.h"

namespace engine {

class CaptureCamera : public CameraSource {
public:
    static Result<std::shared_ptr<CameraSource>> Open(const std::string& source);

    ~CaptureCamera() override;
    const CameraFrame* FrameAt(double time) override;
    double fps() const;

private:
    struct Impl;
    explicit CaptureCamera(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
