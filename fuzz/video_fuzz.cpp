// Video files as the camera: the input is written to a file that the capture camera opens (the
// capture layer's FFmpeg backend), plays forward, past its end (it loops) and back to the start.
// Every frame handed out must be a whole picture. The seeds are tiny videos written with
// cv::VideoWriter: MJPG in AVI (OpenCV's own writer and FFmpeg's), FFV1 in Matroska, MPEG-4 in
// MP4, one cut short.
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/device/camera/CaptureCamera.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckFrame(const engine::CameraFrame* frame) {
    if (!frame) return;  // nothing readable at that time
    fuzz::Check(frame->picture != nullptr, "a frame without a picture");
    const auto& p = *frame->picture;
    fuzz::Check(p.width > 0 && p.height > 0, "a frame of no size");
    fuzz::Check(p.rgba.size() == size_t(p.width) * size_t(p.height) * 4, "a frame whose pixels do not fill it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No extension the camera takes for a still picture: the capture layer finds the format.
    const auto file = fuzz::Scratch() / "camera.video";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    // The registry holds every texture until the engine unloads what is unused, as between scenes.
    struct Unload {
        ~Unload() { engine::Assets::UnloadUnused(); }
    } unload;
    auto opened = engine::CaptureCamera::Open(file.string());
    if (!opened.ok()) {
        fuzz::Check(!opened.error().empty(), "a video refused without a reason");
        return 0;
    }
    auto& camera = *opened.value();
    fuzz::Check(camera.frameSeconds > 0, "a video without a frame time");
    // Forward frame by frame, a jump past the end, then back to the start (a reopen).
    const double step = camera.frameSeconds;
    for (int i = 0; i < 6; ++i) CheckFrame(camera.FrameAt(i * step));
    CheckFrame(camera.FrameAt(40 * step));
    CheckFrame(camera.FrameAt(0));
    return 0;
}
