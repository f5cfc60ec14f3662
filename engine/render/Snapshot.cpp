#include "engine/render/Snapshot.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Image.h"
#include "engine/render/Renderer.h"

namespace engine::render {

namespace {
// A side of the picture in whole pixels, as the read-back rounds it; at least 1.
int Side(float length) {
    if (!std::isfinite(length)) return 1;
    return std::clamp(int(std::lround(length)), 1, 16384);
}
}  // namespace

Status TakeSnapshot(Rect area, TexturePtr& texture, const std::filesystem::path& file, int quality) {
    const int width = Side(area.width), height = Side(area.height);
    const size_t bytes = size_t(width) * size_t(height) * 4;
    const bool refill = texture && texture->width == width && texture->height == height && texture->rgba.size() == bytes;
    image::Image shot;
    if (refill) shot.rgba = std::move(texture->rgba);  // taken back below whatever the read gives
    if (auto* renderer = Renderer::Current()) renderer->ReadPixels(area, shot);
    if (shot.width != width || shot.height != height || shot.rgba.size() != bytes) {
        // No frame to read (or a rectangle it refuses): an opaque black picture of the size.
        shot.width = width;
        shot.height = height;
        shot.rgba.resize(bytes);
        typedef uint32_t __attribute__((may_alias)) Word;
        auto* w = reinterpret_cast<Word*>(shot.rgba.data());
        std::fill(w, w + size_t(width) * height, 0xFF000000u);
    }
    if (refill) {
        texture->rgba = std::move(shot.rgba);
        texture->MarkChanged();
    } else {
        texture = TextureFromImage(std::move(shot), "screenshot");
    }

    thread_local image::JpegEncoder encoder;
    const auto jpeg = encoder.Encode({texture->rgba.data(), width, height, size_t(width) * 4, image::PixelFormat::Rgba},
                                     quality);
    if (jpeg.empty()) return Fail("the picture could not be encoded");
    return WriteFileAtomically(file, jpeg);
}

}  // namespace engine::render
