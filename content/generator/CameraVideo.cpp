/*
 * Turns one still picture into a moving clip: it is decoded, cropped to the frame, then warped
 * once per frame from the same crop, so blur from resampling never builds up. A read, decode or
 * open that fails gives false before any frame is written.
 */
#include "CameraVideo.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/formats/Image.h"

namespace content {

bool CameraVideo(const std::filesystem::path& face, const std::filesystem::path& video, int seconds) {
    auto bytes = engine::ReadFile(face);
    if (!bytes.ok()) return false;
    auto picture = engine::image::Decode(std::span<const uint8_t>(bytes.value()));
    if (!picture.ok()) return false;
    const auto& img = picture.value();
    // Wraps the decoded pixels without copying; the conversion below only reads them.
    cv::Mat rgba(img.height, img.width, CV_8UC4, const_cast<uint8_t*>(img.rgba.data()));
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    // A phone's front camera in portrait, scaled down: the picture covers the frame, centred.
    const cv::Size size(540, 960);
    // The larger ratio leaves no side short: a 1080 x 1080 picture gets max(0.5, 0.889), becomes
    // 960 x 960 and loses 210 columns on each side.
    const double cover = std::max(double(size.width) / bgr.cols, double(size.height) / bgr.rows);
    cv::Mat scaled;
    cv::resize(bgr, scaled, {}, cover, cover, cover > 1 ? cv::INTER_CUBIC : cv::INTER_AREA);
    bgr = scaled(cv::Rect((scaled.cols - size.width) / 2, (scaled.rows - size.height) / 2, size.width, size.height))
              .clone();

    std::error_code ec;
    std::filesystem::create_directories(video.parent_path(), ec);
    constexpr double kFps = 30;
    cv::VideoWriter writer(video.string(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), kFps, bgr.size());
    if (!writer.isOpened()) return false;
    const cv::Point2f centre(float(bgr.cols) / 2, float(bgr.rows) / 2);
    cv::Mat frame;
    const int frames = int(seconds * kFps);
    for (int i = 0; i < frames; ++i) {
        // A slow sway: a few percent of the picture sideways and up, a few degrees of turn.
        const double t = double(i) / kFps;
        const double angle = 8 * std::sin(t * 1.7);
        cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0 + 0.04 * std::sin(t * 1.1));
        // Column 2 of the matrix is the shift in pixels, here up to about 32 sideways.
        m.at<double>(0, 2) += 0.06 * bgr.cols * std::sin(t * 2.3);
        m.at<double>(1, 2) += 0.04 * bgr.rows * std::cos(t * 1.3);
        // Edge pixels are repeated where the moved picture no longer covers the frame.
        cv::warpAffine(bgr, frame, m, bgr.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        writer.write(frame);
    }
    writer.release();
    // On failure file_size returns a huge value, so the error code must be checked too.
    return std::filesystem::file_size(video, ec) > 0 && !ec;
}

}  // namespace content
