#pragma once
// An 8-bit grey picture, rows from the top: what the face detector looks at. Made from an engine
// picture once per camera frame (GreyImage::Of), so the detector and the landmark model share it.
//
//   engine::face::GreyImage grey = engine::face::GreyImage::Of(*frame.picture);
#include <cstdint>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::face {

struct GreyImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height, top row first

    bool empty() const { return width <= 0 || height <= 0; }
    // The texture's RGBA pixels in luma; an empty or inconsistent texture gives an empty picture.
    static GreyImage Of(const Texture& texture);
    // Reuses `into`'s buffer (one allocation for a camera's whole life).
    static void Convert(const Texture& texture, GreyImage& into);
};

}  // namespace engine::face
