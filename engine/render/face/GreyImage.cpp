/*
 * Turns an RGBA texture into a tightly packed one-channel picture, with OpenCV writing straight
 * into the picture's own vector.
 */
#include "engine/render/face/GreyImage.h"

#include <opencv2/imgproc.hpp>

#include "engine/core/Texture.h"

namespace engine::face {

void GreyImage::Convert(const Texture& texture, GreyImage& into) {
    const int w = texture.width, h = texture.height;
    if (w <= 0 || h <= 0 || texture.rgba.size() < size_t(w) * h * 4) {
        into.width = into.height = 0;
        into.pixels.clear();
        return;
    }
    into.width = w;
    into.height = h;
    into.pixels.resize(size_t(w) * h);
    // Both matrices only wrap memory that exists already, so the vector needs its final size
    // before this; the cast merely satisfies OpenCV's constructor.
    const cv::Mat rgba(h, w, CV_8UC4, const_cast<uint8_t*>(texture.rgba.data()));
    cv::Mat grey(h, w, CV_8UC1, into.pixels.data());
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
}

GreyImage GreyImage::Of(const Texture& texture) {
    GreyImage grey;
    Convert(texture, grey);
    return grey;
}

}  // namespace engine::face
