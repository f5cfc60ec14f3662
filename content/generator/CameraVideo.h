#pragma once
// A short camera video for runs and measurements of the camera scene on a moving face: a selfie
// drifting and turning a little, as a hand-held front camera shows it. The picture is a photograph:
// a frontal face detector finds a drawn face only now and then, a real one in every frame.
#include <filesystem>

namespace content {

// Writes `video` (MJPG in AVI, 540 x 960, 30 frames a second, `seconds` long) from the picture
// `face`, scaled to cover the frame.
bool CameraVideo(const std::filesystem::path& face, const std::filesystem::path& video, int seconds = 4);

}  // namespace content
