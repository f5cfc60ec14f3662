#pragma once
// Camera pictures made from the astronaut portrait (tests/fixtures/faces): the face moved, turned
// and scaled in a frame of any size, as OpenCV pictures (RGBA) and as what the engine sees.
#include <opencv2/imgproc.hpp>

#include <string>

#include "engine/base/Files.h"
#include "engine/core/Texture.h"
#include "engine/formats/Image.h"
#include "engine/render/face/GreyImage.h"
#include "tests/support/Files.h"

namespace facetest {

// The middle of the portrait's face and the side of the box the detector reports for it.
inline const cv::Point2f kFaceCentre{223, 127};
inline constexpr float kFaceSide = 88;
inline const cv::Scalar kBackdrop{96, 104, 112, 255};

inline std::filesystem::path PortraitPath() {
    return testsupport::SourceDir() / "tests/fixtures/faces/astronaut.png";
}

inline const cv::Mat& Portrait() {
    static const cv::Mat rgba = [] {
        auto bytes = engine::ReadFile(PortraitPath());
        auto img = engine::image::Decode(std::span<const uint8_t>(bytes.value()));
        if (!img) return cv::Mat();
        return cv::Mat(img->height, img->width, CV_8UC4, img->rgba.data()).clone();
    }();
    return rgba;
}

// A frame of `size` with the portrait's face centred at `centre`, scaled and turned
// counter-clockwise (as seen) by `degrees` about its middle; the rest is a flat backdrop.
inline cv::Mat Placed(cv::Size size, cv::Point2f centre, double scale = 1, double degrees = 0) {
    cv::Mat m = cv::getRotationMatrix2D(kFaceCentre, degrees, scale);
    m.at<double>(0, 2) += centre.x - kFaceCentre.x;
    m.at<double>(1, 2) += centre.y - kFaceCentre.y;
    cv::Mat out;
    cv::warpAffine(Portrait(), out, m, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, kBackdrop);
    return out;
}

inline engine::face::GreyImage GreyOf(const cv::Mat& rgba) {
    engine::face::GreyImage grey;
    grey.width = rgba.cols;
    grey.height = rgba.rows;
    grey.pixels.resize(size_t(rgba.cols) * rgba.rows);
    cv::Mat out(rgba.rows, rgba.cols, CV_8UC1, grey.pixels.data());
    cv::cvtColor(rgba, out, cv::COLOR_RGBA2GRAY);
    return grey;
}

inline engine::image::Image ImageOf(const cv::Mat& rgba) {
    engine::image::Image img;
    img.width = rgba.cols;
    img.height = rgba.rows;
    img.rgba.assign(rgba.data, rgba.data + rgba.total() * 4);
    return img;
}

inline void SavePng(const cv::Mat& rgba, const std::filesystem::path& file) {
    auto png = engine::image::EncodePng(ImageOf(rgba));
    testsupport::WriteFile(file, std::string(png.begin(), png.end()));
}

}  // namespace facetest
