#include "engine/render/face/FaceDetector.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <opencv2/imgproc.hpp>

#include "engine/core/Log.h"

namespace engine::face {

namespace {
constexpr float kWindow = 80;  // the detector's smallest face, in pixels of the picture it scans
}

struct FaceDetector::Models {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    std::optional<dlib::shape_predictor> landmarks;
};

FaceDetector::FaceDetector(std::filesystem::path landmarkModel) : landmarkModel_(std::move(landmarkModel)) {}
FaceDetector::~FaceDetector() = default;

FaceDetector& FaceDetector::Shared() {
    static FaceDetector shared(LandmarkModelPath());
    return shared;
}

std::filesystem::path FaceDetector::LandmarkModelPath() {
    if (const char* path = std::getenv("QV_FACE_LANDMARKS"); path && *path) return path;
    return "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";
}

FaceDetector::Models& FaceDetector::models() const {
    if (models_) return *models_;
    models_ = std::make_unique<Models>();
    std::ifstream in(landmarkModel_, std::ios::binary);
    try {
        if (!in) throw dlib::serialization_error("cannot be read");
        dlib::shape_predictor predictor;
        dlib::deserialize(predictor, in);
        if (predictor.num_parts() != 68) throw dlib::serialization_error("is not a 68-point model");
        models_->landmarks = std::move(predictor);
    } catch (const std::exception& e) {
        LogWarning("face tracking without landmarks: the landmark model " + landmarkModel_.string() + " " +
                   std::string(e.what()).substr(0, 80) + "; the mask follows the face box only");
    }
    return *models_;
}

bool FaceDetector::hasLandmarks() const { return models().landmarks.has_value(); }

std::vector<FaceDetection> FaceDetector::Detect(const GreyImage& grey, float minFace, std::optional<Rect> area,
                                                float scale, double minScore) const {
    std::vector<FaceDetection> found;
    if (grey.empty()) return found;
    cv::Rect roi(0, 0, grey.width, grey.height);
    if (area) {
        cv::Rect want(int(std::floor(area->x)), int(std::floor(area->y)), int(std::ceil(area->width)),
                      int(std::ceil(area->height)));
        roi &= want;
    }
    if (roi.width < 8 || roi.height < 8) return found;
    const cv::Mat whole(grey.height, grey.width, CV_8UC1, const_cast<uint8_t*>(grey.pixels.data()));
    cv::Mat part = whole(roi);
    // Reduced for speed, enlarged when the smallest face asked for is below the window.
    float s = scale > 0 ? scale : 1;
    if (minFace > 0 && minFace * s < kWindow) s = kWindow / minFace;
    cv::Mat scanned;
    if (std::fabs(s - 1) > 1e-3f) {
        cv::resize(part, scanned, cv::Size(), s, s, s < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    } else {
        scanned = part.isContinuous() ? part : part.clone();
    }
    if (scanned.cols < kWindow || scanned.rows < kWindow) return found;
    dlib::cv_image<unsigned char> image(scanned);
    std::vector<dlib::rect_detection> detections;
    models().detector(image, detections, minScore);
    for (const auto& d : detections) {
        if (d.detection_confidence <= minScore) continue;
        Rect box(roi.x + d.rect.left() / s, roi.y + d.rect.top() / s, (d.rect.width()) / s, (d.rect.height()) / s);
        found.push_back({box, d.detection_confidence});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    return found;
}

std::vector<Vec2> FaceDetector::Landmarks(const GreyImage& grey, Rect box) const {
    std::vector<Vec2> points;
    const auto& predictor = models().landmarks;
    if (!predictor || grey.empty()) return points;
    const cv::Mat whole(grey.height, grey.width, CV_8UC1, const_cast<uint8_t*>(grey.pixels.data()));
    dlib::cv_image<unsigned char> image(whole);
    dlib::rectangle r(long(std::lround(box.x)), long(std::lround(box.y)), long(std::lround(box.xMax())) - 1,
                      long(std::lround(box.yMax())) - 1);
    dlib::full_object_detection shape = (*predictor)(image, r);
    points.reserve(shape.num_parts());
    for (unsigned long i = 0; i < shape.num_parts(); ++i)
        points.push_back({float(shape.part(i).x()), float(shape.part(i).y())});
    return points;
}

}  // namespace engine::face
