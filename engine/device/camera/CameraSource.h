#pragma once
// The front camera of the desktop stand-in. This base plays a list of pictures, each with the face
// rectangle a face detector would have reported for it (the description-file camera that tests use
// for a fixed face); CaptureCamera (CaptureCamera.h) reads a still picture, a video file or a
// webcam, whose faces the face tracker finds (trackFaces).
//
// Contract:
// - Frames play one after another, each frameSeconds long, and loop; a single frame is a still.
// - A face rectangle is in fractions of its picture, from the picture's lower-left corner, y up
//   (x, y, width, height); a frame without one has no face in view.
// - Load() reads a description file of one frame a line: a picture file (PNG or JPEG, relative
//   to the description's folder) and optionally four numbers, the face rectangle. Blank lines and
//   lines starting with '#' are skipped. Any unreadable line or picture fails the whole load.
// - trackFaces: a frame's face comes from the face tracker, not from the frame (set by cameras of
//   real pictures); off, a frame without a rectangle has no face in view.
// - A frame's picture may be one texture whose pixels change from frame to frame (its version()
//   tells a new frame); FrameAt may decode. One thread at a time reads a camera: the face tracker
//   reads a camera of real pictures on its own thread (CameraFeed.h), other cameras in the frame.
// - Front() is the device's front camera, set by the host or a test (nullptr: no camera).
// - Pictures are registered textures: load on the main thread.
//
// Usage:
//   std::string error;
//   auto camera = engine::CameraSource::Load("content/demos/facepaint/camera.txt");  // or .error()
//   engine::CameraSource::SetFront(camera);
//   const engine::CameraFrame* frame = camera->FrameAt(engine::Time::time());
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"

#include "engine/base/Result.h"

namespace engine {

struct CameraFrame {
    TexturePtr picture;
    std::optional<Rect> face;
};

class CameraSource {
public:
    virtual ~CameraSource() = default;
    double frameSeconds = 1.0 / 15;
    bool trackFaces = false;

    void AddFrame(TexturePtr picture, std::optional<Rect> face);
    const std::vector<CameraFrame>& frames() const { return frames_; }
    bool empty() const { return frames_.empty(); }
    // The frame in view at `time` seconds; nullptr without frames.
    virtual const CameraFrame* FrameAt(double time);

    static Result<std::shared_ptr<CameraSource>> Load(const std::filesystem::path& description);

    static std::shared_ptr<CameraSource> Front();
    static void SetFront(std::shared_ptr<CameraSource> camera);

private:
    std::vector<CameraFrame> frames_;
};

}  // namespace engine
