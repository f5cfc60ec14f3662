#pragma once
// PNG (libspng) and JPEG (libjpeg-turbo) pictures as 8-bit RGBA pixels, top row first.
//
// Contract:
// - Decode() looks at the bytes, not at a file name. Width, height and decoded size are checked
//   against the limits from the header, before any pixel memory is taken; a picture over a limit,
//   a truncated or corrupt PNG, or bytes that are neither format fail with the reason.
//   A JPEG that decodes with only a warning (say, a few missing bytes at the end) is accepted.
// - EncodePng / EncodeJpeg write a whole picture; JPEG drops alpha. An empty or inconsistent
//   picture gives an empty result. EncodeJpeg also takes a view of pixels held elsewhere.
// - Placeholder() is the engine's picture for "no image": 8 x 8, a red question mark on white.
// Thread-safe (no shared state).
//
// Usage:
//   auto decoded = engine::image::Decode(bytes);
//   Image img = decoded.ok() ? std::move(decoded).value() : engine::image::Placeholder();
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine::image {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    }
};

struct Limits {
    int maxWidth = 8192;
    int maxHeight = 8192;
    size_t maxPixelBytes = 128u * 1024 * 1024;  // decoded RGBA size
    size_t maxInputBytes = 64u * 1024 * 1024;
};

enum class Format { Unknown, Png, Jpeg };

Format Sniff(std::span<const uint8_t> bytes);

Result<Image> Decode(std::span<const uint8_t> bytes, const Limits& limits = {});
Result<Image> Decode(std::string_view bytes, const Limits& limits = {});

// Pixels that live elsewhere (a framebuffer's rows): top row first, rows stride bytes apart.
// Bgrx is a little-endian 32-bit xRGB word per pixel, the layout of a cairo RGB24 surface.
enum class PixelFormat { Rgba, Bgrx };
struct PixelView {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;  // bytes from one row to the next
    PixelFormat format = PixelFormat::Rgba;
};

std::vector<uint8_t> EncodePng(const Image& image);
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality);
// The same bytes as EncodeJpeg of an Image holding these pixels; no copy is made.
std::vector<uint8_t> EncodeJpeg(const PixelView& pixels, int quality);

// A JPEG encoder kept between pictures: its compressor and its output buffer are reused, so a
// picture no larger than the last one takes no new memory. Encode gives the same bytes as
// EncodeJpeg, valid until the next Encode or the encoder's end; empty on failure. Not shared
// between threads (one per thread that encodes).
class JpegEncoder {
public:
    JpegEncoder() = default;
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;
    ~JpegEncoder();
    std::span<const uint8_t> Encode(const PixelView& pixels, int quality);

private:
    void* compressor_ = nullptr;
    unsigned char* buffer_ = nullptr;
    unsigned long capacity_ = 0;
};

Image Placeholder();

}  // namespace engine::image
