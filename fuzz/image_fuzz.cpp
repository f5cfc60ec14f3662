// PNG and JPEG decoding on any bytes, with small limits so huge headers end early.
#include <cstdint>
#include <span>

#include "engine/formats/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::image::Limits limits;
    limits.maxWidth = 2048;
    limits.maxHeight = 2048;
    limits.maxPixelBytes = 16u * 1024 * 1024;
    auto img = engine::image::Decode(std::span<const uint8_t>(data, size), limits);
    if (img && !img->Valid()) __builtin_trap();
    return 0;
}
