/*
 * Finds faces in a grey picture and fits landmark points to a face box, loading each model when
 * first needed. Detect crops and rescales the picture, has the frontal model scan it and maps the
 * boxes back; Landmarks works on the unscaled picture with a box in its pixels. Both model getters
 * try the prepared form first and then dlib's own. Without a landmark model, Landmarks returns no
 * points while Detect still works.
 */
#include "engine/render/face/FaceDetector.h"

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

// Each model is set up on its first use: a search alone needs no landmarks.
struct FaceDetector::Models {
    std::optional<FrontalModel> frontal;
    bool landmarksTried = false;
    std::optional<LandmarkModel> landmarks;
};

FaceDetector::FaceDetector(std::filesystem::path landmarkModel, std::filesystem::path prepared)
    : landmarkModel_(std::move(landmarkModel)), prepared_(std::move(prepared)), models_(std::make_unique<Models>()) {}
// Defined here because the unique_ptr can only delete Models where that type is complete.
FaceDetector::~FaceDetector() = default;

FaceDetector& FaceDetector::Shared() {
    static FaceDetector shared(LandmarkModelPath());
    return shared;
}

std::filesystem::path FaceDetector::LandmarkModelPath() {
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("QV_FACE_LANDMARKS"); path && *path) return path;
    return "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";
}

// A prepared part that does not rebuild is passed over for dlib's own form.
const FrontalModel& FaceDetector::frontal() const {
    // Once filled, the optional is never assigned again, so the returned reference holds as long
    // as the detector does.
    if (models_->frontal) return *models_->frontal;
    const PreparedFaceModels prepared = ReadPreparedFaceModels(prepared_, {});
    if (!prepared.frontal.empty()) {
        try {
            models_->frontal = FrontalModel::FromSaved(prepared.frontal);
        } catch (const std::exception&) {
        }
    }
    if (!models_->frontal) models_->frontal = FrontalModel::BuiltIn();
    return *models_->frontal;
}

const LandmarkModel* FaceDetector::landmarks() const {
    if (models_->landmarksTried) return models_->landmarks ? &*models_->landmarks : nullptr;
    // Set before the attempt, so that a failed load is neither repeated nor warned about on every
    // call.
    models_->landmarksTried = true;
    if (auto prepared = ReadPreparedFaceModels(prepared_, landmarkModel_).landmarks) {
        try {
            LandmarkModel model = LandmarkModel::FromArrays(*prepared);
            // A prepared model with another number of points is passed over silently and the model
            // file is tried; only a failure there is logged.
            if (model.parts() == 68) models_->landmarks = std::move(model);
        } catch (const std::exception&) {
        }
    }
    if (!models_->landmarks) {
        std::ifstream in(landmarkModel_, std::ios::binary);
        try {
            // Thrown inside the try so that an unreadable file, a damaged one and one with the
            // wrong point count all end in the same warning.
            if (!in) throw std::runtime_error("cannot be read");
            LandmarkModel model = LandmarkModel::Read(in);
            if (model.parts() != 68) throw std::runtime_error("is not a 68-point model");
            models_->landmarks = std::move(model);
        } catch (const std::exception& e) {
            LogWarning("face tracking without landmarks: the landmark model " + landmarkModel_.string() + " " +
                       std::string(e.what()).substr(0, 80) + "; the mask follows the face box only");
        }
    }
    return models_->landmarks ? &*models_->landmarks : nullptr;
}

bool FaceDetector::hasLandmarks() const { return landmarks() != nullptr; }

std::vector<FaceDetection> FaceDetector::Detect(const GreyImage& grey, float minFace, std::optional<Rect> area,
                                                float scale, double minScore) const {
    std::vector<FaceDetection> found;
    if (grey.empty()) return found;
    cv::Rect roi(0, 0, grey.width, grey.height);
    if (area) {
        cv::Rect want(int(std::floor(area->x)), int(std::floor(area->y)), int(std::ceil(area->width)),
                      int(std::ceil(area->height)));
        // Cuts the area to the picture. One lying wholly outside becomes empty and is turned away
        // by the size check below.
        roi &= want;
    }
    if (roi.width < 8 || roi.height < 8) return found;
    const cv::Mat whole(grey.height, grey.width, CV_8UC1, const_cast<uint8_t*>(grey.pixels.data()));
    cv::Mat part = whole(roi);
    // Reduced for speed, enlarged when the smallest face asked for is below the window.
    float s = scale > 0 ? scale : 1;
    // Overrides the caller's scale when it would make the smallest face too small to find: minFace
    // 100 at scale 0.5 would be 50 pixels, so s becomes 0.8. A minFace of 200 would be 100 pixels,
    // and 0.5 stands.
    if (minFace > 0 && minFace * s < kWindow) s = kWindow / minFace;
    cv::Mat scanned;
    if (std::fabs(s - 1) > 1e-3f) {
        cv::resize(part, scanned, cv::Size(), s, s, s < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    } else {
        // Rows of a crop narrower than the picture are not adjacent in memory, so it is copied
        // into packed rows; otherwise the pixels are used in place.
        scanned = part.isContinuous() ? part : part.clone();
    }
    // Measured after scaling: a 60-pixel area is too small at scale 1, but with minFace 40 it is
    // scanned at 120.
    if (scanned.cols < kWindow || scanned.rows < kWindow) return found;
    const GreyView view{scanned.ptr<uint8_t>(), scanned.cols, scanned.rows, long(scanned.step[0])};
    for (const FoundFace& d : frontal().Scan(view, minScore)) {
        // A score equal to minScore is dropped too.
        if (d.confidence <= minScore) continue;
        // Undoes the scale, then the crop: with roi.x 100 and s 2, a left edge of 50 becomes 125
        // and a width of 160 becomes 80.
        Rect box(roi.x + d.left / s, roi.y + d.top / s, d.width / s, d.height / s);
        found.push_back({box, d.confidence});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    return found;
}

std::vector<Vec2> FaceDetector::Landmarks(const GreyImage& grey, Rect box) const {
    std::vector<Vec2> points;
    const LandmarkModel* predictor = landmarks();
    if (!predictor || grey.empty()) return points;
    const GreyView view{grey.pixels.data(), grey.width, grey.height, grey.width};
    // The far corner is passed as the last pixel inside the box: x 10 with width 80 gives 10 to
    // 89.
    const auto fitted = predictor->Fit(view, long(std::lround(box.x)), long(std::lround(box.y)),
                                       long(std::lround(box.xMax())) - 1, long(std::lround(box.yMax())) - 1);
    points.reserve(fitted.size());
    for (const LandmarkPoint& p : fitted) points.push_back({p.x, p.y});
    return points;
}

}  // namespace engine::face
