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

// The area as the frame holds it (its rows from the top, 0x00RRGGBB words), where it lies wholly
// inside a drawn frame; else nothing. The rounding is the read-back's.
image::PixelView InFrame(const Renderer* renderer, Rect area, int width, int height) {
    if (!renderer || !std::isfinite(area.x) || !std::isfinite(area.y) || std::lround(area.width) != width ||
        std::lround(area.height) != height)
        return {};
    const Renderer::PixelView frame = renderer->Pixels();
    if (!frame.data || std::fabs(area.x) > 1e6f || std::fabs(area.y) > 1e6f) return {};
    const long x0 = std::lround(area.x), y0 = std::lround(area.y);
    if (x0 < 0 || y0 < 0 || x0 + width > frame.width || y0 + height > frame.height) return {};
    const long top = frame.height - (y0 + height);  // lower-left origin
    return {frame.data + size_t(top) * size_t(frame.stride) + size_t(x0) * 4, width, height, size_t(frame.stride),
            image::PixelFormat::Bgrx};
}

}  // namespace

Status TakeSnapshot(Rect area, TexturePtr& texture, const std::filesystem::path& file, int quality) {
    const int width = Side(area.width), height = Side(area.height);
    const size_t bytes = size_t(width) * size_t(height) * 4;
    thread_local image::JpegEncoder encoder;
    Renderer* renderer = Renderer::Current();
    const image::PixelView frame = InFrame(renderer, area, width, height);  // a frame due is drawn first
    // Where the picture lies inside the frame, the JPEG is encoded straight from it, before the
    // read-back: the same colours (the encoder drops the fourth byte either way), and the encoder's
    // slow pass brings the frame's rows near for the read-back that follows.
    std::span<const uint8_t> jpeg;
    if (frame.data) jpeg = encoder.Encode(frame, quality);
    const bool refill = texture && texture->width == width && texture->height == height && texture->rgba.size() == bytes;
    image::Image shot;
    if (refill) shot.rgba = std::move(texture->rgba);  // taken back below whatever the read gives
    if (renderer) renderer->ReadPixels(area, shot);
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
    if (!frame.data)
        jpeg = encoder.Encode({texture->rgba.data(), width, height, size_t(width) * 4, image::PixelFormat::Rgba},
                              quality);
    if (jpeg.empty()) return Fail("the picture could not be encoded");
    return WriteFileAtomically(file, jpeg);
}

}  // namespace engine::render
