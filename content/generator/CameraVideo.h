#pragma once
// A short camera video for runs and measurements of the camera scene on a moving face: the
// sample face picture drifting and turning a little, as a hand-held front camera shows it.
#include <filesystem>

namespace content {

// Writes `video` (MJPG in AVI, 30 frames a second, `seconds` long) from the picture `face`.
bool CameraVideo(const std::filesystem::path& face, const std::filesystem::path& video, int seconds = 4);

}  // namespace content
