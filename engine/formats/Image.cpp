/*
 * Turns PNG and JPEG bytes into RGBA pixels and pixels back into files. Decode checks the input's
 * length, lets Sniff pick a decoder from the leading bytes, and each decoder reads the header and
 * passes WithinLimits before it sizes the pixel buffer. The decoders leave the reason for a
 * failure in a string that Decode hands to Fail, while the encoders report failure by an empty
 * result alone. Both EncodeJpeg overloads end in JpegEncoder::Encode, the one place that
 * compresses JPEG; only an encoder the caller keeps carries memory from one picture to the next.
 */
#include "engine/formats/Image.h"

#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace engine::image {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Both decoders call this between reading the header and allocating pixels, so a small file that
// claims huge sides costs no memory.
bool WithinLimits(long width, long height, const Limits& limits, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "image has no pixels");
        return false;
    }
    if (width > limits.maxWidth || height > limits.maxHeight) {
        SetError(error, "image of " + std::to_string(width) + " x " + std::to_string(height) +
                            " is larger than the limit");
        return false;
    }
    // The sides are bounded by now, and the product is taken in size_t rather than int. With the
    // default limits 8192 x 4096 needs 134217728 bytes and just fits, while 8192 x 8192 passes the
    // side check and fails here.
    if (size_t(width) * size_t(height) * 4 > limits.maxPixelBytes) {
        SetError(error, "image needs more memory than the limit");
        return false;
    }
    return true;
}

std::optional<Image> DecodePng(std::span<const uint8_t> bytes, const Limits& limits,
                               std::string* error) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        SetError(error, "out of memory");
        return std::nullopt;
    }
    // With these set, spng_get_ihdr itself refuses an oversized header, which is why its two width
    // and height errors get their own message below.
    spng_set_image_limits(ctx.get(), uint32_t(limits.maxWidth), uint32_t(limits.maxHeight));
    // Ancillary chunks are never used; keep them from taking memory.
    spng_set_chunk_limits(ctx.get(), 1u << 20, 4u << 20);
    // The second action covers ancillary chunks: a bad checksum there fails the picture too,
    // instead of the chunk being dropped.
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    // The context reads from the caller's bytes without copying them, so they must outlive it.
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (int err = spng_get_ihdr(ctx.get(), &ihdr)) {
        if (err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT)
            SetError(error, "image is larger than the limit");
        else
            SetError(error, std::string("PNG: ") + spng_strerror(err));
        return std::nullopt;
    }
    if (!WithinLimits(long(ihdr.width), long(ihdr.height), limits, error)) return std::nullopt;
    size_t size = 0;
    // For RGBA8 this comes to width * height * 4, the size Image::Valid() expects.
    if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) {
        SetError(error, std::string("PNG: ") + spng_strerror(err));
        return std::nullopt;
    }
    Image img;
    img.width = int(ihdr.width);
    img.height = int(ihdr.height);
    img.rgba.resize(size);
    // The TRNS flag turns a PNG's separate transparency chunk into alpha values; without it such
    // pictures would come out opaque.
    if (int err = spng_decode_image(ctx.get(), img.rgba.data(), size, SPNG_FMT_RGBA8,
                                    SPNG_DECODE_TRNS)) {
        SetError(error, std::string("PNG: ") + spng_strerror(err));
        return std::nullopt;
    }
    // Reading on to the end checks the last data chunk's CRC, which decoding alone may skip.
    if (int err = spng_decode_chunks(ctx.get())) {
        SetError(error, std::string("PNG: ") + spng_strerror(err));
        return std::nullopt;
    }
    return img;
}

// Closes the decompressor on every return path of DecodeJpeg, and accepts the null handle of a
// failed init.
struct TjHandle {
    tjhandle h;
    ~TjHandle() {
        if (h) tjDestroy(h);
    }
};

std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes, const Limits& limits,
                                std::string* error) {
    TjHandle tj{tjInitDecompress()};
    if (!tj.h) {
        SetError(error, "out of memory");
        return std::nullopt;
    }
    int width = 0, height = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, bytes.data(), (unsigned long)bytes.size(), &width, &height,
                            &subsamp, &colorspace) != 0) {
        SetError(error, std::string("JPEG: ") + tjGetErrorStr2(tj.h));
        return std::nullopt;
    }
    if (!WithinLimits(width, height, limits, error)) return std::nullopt;
    Image img;
    img.width = width;
    img.height = height;
    // The pitch of 0 passed below means rows packed at width * 4 bytes, which is exactly what this
    // size provides.
    img.rgba.resize(size_t(width) * size_t(height) * 4);
    // LIMITSCANS: a progressive file with thousands of scans would take minutes to decode.
    if (tjDecompress2(tj.h, bytes.data(), (unsigned long)bytes.size(), img.rgba.data(), width, 0,
                      height, TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(tj.h) != TJERR_WARNING) {
        // Only a fatal error gets here. The call returns nonzero after a mere warning as well, but
        // then the pixels are kept.
        SetError(error, std::string("JPEG: ") + tjGetErrorStr2(tj.h));
        return std::nullopt;
    }
    return img;
}

}  // namespace

// Lengths are tested before the bytes, so input shorter than a signature, empty input included, is
// Unknown and nothing is read past its end.
Format Sniff(std::span<const uint8_t> bytes) {
    static constexpr uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::equal(png, png + 8, bytes.begin())) return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return Format::Jpeg;
    return Format::Unknown;
}

Result<Image> Decode(std::span<const uint8_t> bytes, const Limits& limits) {
    if (bytes.size() > limits.maxInputBytes) return Fail("image file larger than the limit");
    std::string error;
    std::optional<Image> image;
    switch (Sniff(bytes)) {
        case Format::Png: image = DecodePng(bytes, limits, &error); break;
        case Format::Jpeg: image = DecodeJpeg(bytes, limits, &error); break;
        default: return Fail("not a PNG or JPEG image");
    }
    // Each decoder sets the error text on every path that returns no image, so the reason is never
    // blank here.
    if (!image) return Fail(error);
    return std::move(*image);
}

Result<Image> Decode(std::string_view bytes, const Limits& limits) {
    return Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), limits);
}

std::vector<uint8_t> EncodePng(const Image& image) {
    if (!image.Valid()) return {};
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                            spng_ctx_free);
    if (!ctx) return {};
    // The library grows a buffer of its own, which is collected with spng_get_png_buffer once
    // encoding is done.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // One filter and a light compression: trying every filter on every row at zlib's default
    // level took a third of a demo run's CPU time (a screen-sized PNG per screenshot), for
    // files a fifth smaller.
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 3);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(image.width);
    ihdr.height = uint32_t(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    // SPNG_FMT_PNG says the pixels already have the layout given in the header, 8-bit RGBA.
    // FINALIZE writes the closing chunk, without which the file would be incomplete.
    if (spng_encode_image(ctx.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE) != 0)
        return {};
    size_t size = 0;
    int err = 0;
    // Ownership of the buffer passes to this function. It comes from malloc, so it goes back
    // through std::free, after a copy because a vector cannot adopt it.
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &err);
    if (!buffer || err) {
        std::free(buffer);
        return {};
    }
    auto* p = static_cast<uint8_t*>(buffer);
    std::vector<uint8_t> out(p, p + size);
    std::free(buffer);
    return out;
}

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
    // A PixelView carries no buffer length, so this is the last point where the pixel count can be
    // checked against the sides.
    if (!image.Valid()) return {};
    return EncodeJpeg(PixelView{image.rgba.data(), image.width, image.height, size_t(image.width) * 4,
                                PixelFormat::Rgba},
                      quality);
}

std::vector<uint8_t> EncodeJpeg(const PixelView& pixels, int quality) {
    JpegEncoder encoder;
    // The span points into the local encoder's buffer, so the bytes are copied into the result
    // before the encoder is destroyed.
    const auto bytes = encoder.Encode(pixels, quality);
    return {bytes.begin(), bytes.end()};
}

JpegEncoder::~JpegEncoder() {
    tjFree(buffer_);
    if (compressor_) tjDestroy(compressor_);
}

std::span<const uint8_t> JpegEncoder::Encode(const PixelView& pixels, int quality) {
    // A stride below width * 4 would make rows overlap, and the library takes the stride as an
    // int.
    if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.stride < size_t(pixels.width) * 4 ||
        pixels.stride > size_t(std::numeric_limits<int>::max()))
        return {};
    if (!compressor_) compressor_ = tjInitCompress();
    if (!compressor_) return {};
    // Our own buffer, as large as the library says any such picture can be: it never replaces it,
    // and a second picture of the size writes into pages already in use.
    const unsigned long needed = tjBufSize(pixels.width, pixels.height, TJSAMP_444);
    // tjAlloc takes an int too, so the size has to fit one.
    if (needed == 0 || needed > (unsigned long)std::numeric_limits<int>::max()) return {};  // -1 on error
    if (capacity_ < needed) {
        // The old contents are not needed, so they are freed first and the two buffers never exist
        // together. If the allocation fails, capacity_ becomes 0 and the next call tries again.
        tjFree(buffer_);
        buffer_ = tjAlloc(int(needed));
        capacity_ = buffer_ ? needed : 0;
        if (!buffer_) return {};
    }
    // Goes in as the room available and comes back as the number of bytes written.
    unsigned long size = capacity_;
    const int format = pixels.format == PixelFormat::Bgrx ? TJPF_BGRX : TJPF_RGBA;
    // The subsampling must stay the one given to tjBufSize, or the buffer may be too small.
    // NOREALLOC keeps the library from swapping buffer_ and leaving capacity_ wrong. Quality is
    // clamped, so 0 becomes 1 and 150 becomes 100.
    if (tjCompress2(compressor_, pixels.data, pixels.width, int(pixels.stride), pixels.height, format, &buffer_,
                    &size, TJSAMP_444, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT | TJFLAG_NOREALLOC) != 0)
        return {};
    return {buffer_, size};
}

Image Placeholder() {
    static constexpr const char* rows[8] = {
        "..XXXX..", ".XX..XX.", ".....XX.", "....XX..",
        "...XX...", "...XX...", "........", "...XX...",
    };
    Image img;
    img.width = 8;
    img.height = 8;
    img.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            bool mark = rows[y][x] == 'X';
            // Four bytes per pixel, rows packed: x = 5, y = 2 is pixel 21 and starts at byte 84.
            // That cell is an X, so it becomes 255, 0, 0, 255.
            uint8_t* px = &img.rgba[size_t(y * 8 + x) * 4];
            px[0] = 255;
            px[1] = mark ? 0 : 255;
            px[2] = mark ? 0 : 255;
            px[3] = 255;
        }
    }
    return img;
}

}  // namespace engine::image
