#include "engine/render/face/FaceTracking.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "engine/render/face/FaceDetector.h"

namespace engine::face {

namespace {

// x' = a x - b y + t.x, y' = b x + a y + t.y: the layout's box units onto picture pixels.
struct Similarity {
    float a = 1, b = 0;
    Vec2 t;
    Vec2 operator()(Vec2 p) const { return {a * p.x - b * p.y + t.x, b * p.x + a * p.y + t.y}; }
};

TrackedFace Place(const Similarity& s, bool fromLandmarks) {
    TrackedFace face;
    face.found = true;
    face.fromLandmarks = fromLandmarks;
    const auto& layout = LayoutPoints();
    for (int i = 0; i < kPointCount; ++i) face.points[i] = s(layout[i]);
    face.centre = s({0.5f, 0.5f});
    face.size = std::sqrt(s.a * s.a + s.b * s.b);
    face.roll = -std::atan2(s.b, s.a) * kRad2Deg;  // y points down in the picture
    return face;
}

// The face box that the detector would report for this face (axis-aligned, the face's size).
Rect BoxOf(const TrackedFace& face) {
    return {face.centre.x - face.size / 2, face.centre.y - face.size / 2, face.size, face.size};
}

constexpr float kTrackedFace = 110;  // pixels a followed face has in the crop the detector sees

}  // namespace

TrackedFace TrackedFace::InBox(Rect box) {
    Similarity s;
    s.a = box.width;  // box units are square: a non-square box keeps its width
    s.t = {box.x, box.y + (box.height - box.width) / 2};
    return Place(s, false);
}

TrackedFace TrackedFace::FromLandmarks(std::span<const Vec2> landmarks) {
    const auto& layout = LayoutPoints();
    const size_t n = std::min<size_t>(landmarks.size(), kLandmarkCount);
    if (n < 2) return {};
    Vec2 meanFrom, meanTo;
    for (size_t i = 0; i < n; ++i) {
        meanFrom += layout[i];
        meanTo += landmarks[i];
    }
    meanFrom = meanFrom / float(n);
    meanTo = meanTo / float(n);
    double dot = 0, cross = 0, norm = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = layout[i] - meanFrom, q = landmarks[i] - meanTo;
        dot += p.x * q.x + p.y * q.y;
        cross += p.x * q.y - p.y * q.x;
        norm += p.x * p.x + p.y * p.y;
    }
    if (norm <= 0) return {};
    Similarity s;
    s.a = float(dot / norm);
    s.b = float(cross / norm);
    s.t = meanTo - Vec2{s.a * meanFrom.x - s.b * meanFrom.y, s.b * meanFrom.x + s.a * meanFrom.y};
    TrackedFace face = Place(s, true);
    for (size_t i = 0; i < n; ++i) face.points[i] = landmarks[i];  // the measured points themselves
    return face;
}

FaceTracking::FaceTracking(const FaceDetector& detector) : FaceTracking(detector, Options{}) {}
FaceTracking::FaceTracking(const FaceDetector& detector, Options options) : detector_(detector), options_(options) {}

void FaceTracking::Reset() {
    face_ = {};
    lostFrames_ = trackedFrames_ = misses_ = weak_ = 0;
}

const TrackedFace& FaceTracking::Update(const GreyImage& grey) {
    if (grey.empty()) {
        Reset();
        return face_;
    }
    if (face_.found) {
        const bool detect = misses_ > 0 || weak_ > 0 ||
                            ++trackedFrames_ % std::max(1, options_.detectEvery) == 0 || !detector_.hasLandmarks();
        if (!detect) {
            Fit(grey, BoxOf(face_));
            return face_;
        }
        switch (DetectAround(grey)) {
        case Seen::Face:
            misses_ = weak_ = 0;
            break;
        case Seen::FaceLike:
            misses_ = 0;
            if (++weak_ >= std::max(1, options_.weakToLose)) Reset();
            break;
        case Seen::Nothing:
            // The mask stays where it was for this short grace.
            if (++misses_ >= std::max(1, options_.missesToLose)) Reset();
            break;
        }
        // A face just lost is searched for from the next frame: this frame has had its detection.
        return face_;
    }
    if (lostFrames_++ % std::max(1, options_.searchEvery) == 0 && Search(grey)) {
        lostFrames_ = trackedFrames_ = misses_ = weak_ = 0;
    }
    return face_;
}

bool FaceTracking::Search(const GreyImage& grey) {
    float minFace = std::max(24.0f, options_.searchMinFace * float(std::min(grey.width, grey.height)));
    auto faces = detector_.Detect(grey, minFace, {}, 80 / minFace);
    if (faces.empty()) return false;
    Fit(grey, faces.front().box);
    return true;
}

FaceTracking::Seen FaceTracking::DetectAround(const GreyImage& grey) {
    const Rect last = BoxOf(face_);
    const float margin = last.width * 0.5f;
    Rect area(last.x - margin, last.y - margin, last.width + 2 * margin, last.height + 2 * margin);
    auto faces = detector_.Detect(grey, last.width * 0.6f, area, kTrackedFace / last.width, kFaceLikeScore);
    // Best first: a sure answer anywhere around the face is the face.
    if (!faces.empty() && faces.front().score > FaceDetector::kMinScore) {
        Fit(grey, faces.front().box);
        return Seen::Face;
    }
    // A weak one only where the face was, about its size.
    const Vec2 centre = last.center();
    for (const auto& f : faces) {
        const float ratio = f.box.width / last.width;
        if ((f.box.center() - centre).Length() < 0.35f * last.width && ratio > 0.7f && ratio < 1.45f) {
            Fit(grey, f.box);
            return Seen::FaceLike;
        }
    }
    return Seen::Nothing;
}

void FaceTracking::Fit(const GreyImage& grey, Rect box) {
    auto landmarks = detector_.Landmarks(grey, box);
    if (landmarks.size() != size_t(kLandmarkCount)) {
        face_ = TrackedFace::InBox(box);
        return;
    }
    TrackedFace fitted = TrackedFace::FromLandmarks(landmarks);
    if (std::fabs(fitted.roll) > kUprightRoll) fitted = Upright(grey, fitted);
    if (!fitted.found) return;
    if (face_.found && face_.fromLandmarks) fitted = Steadied(fitted);
    face_ = fitted;
}

// A still head's landmarks wander by a pixel or two from frame to frame, and paint that follows
// them shimmers: a point that moved less than a hundredth of the face goes half the way only.
// Real movement is larger and is followed at once.
TrackedFace FaceTracking::Steadied(const TrackedFace& fitted) const {
    const float still = 0.01f * fitted.size;
    std::array<Vec2, kLandmarkCount> points;
    for (int i = 0; i < kLandmarkCount; ++i) {
        const Vec2 moved = fitted.points[i] - face_.points[i];
        points[i] = moved.Length() < still ? face_.points[i] + moved * 0.5f : fitted.points[i];
    }
    return TrackedFace::FromLandmarks(points);
}

// The landmark model starts from an upright face and stops short on a strongly turned one: the
// face is fitted again in a copy of its surroundings turned upright, and the points turned back.
TrackedFace FaceTracking::Upright(const GreyImage& grey, const TrackedFace& turned) const {
    const int side = std::clamp(int(turned.size * 2.2f), 32, 2048);
    const cv::Point2f centre(turned.centre.x, turned.centre.y);
    // Positive angles turn the picture counter-clockwise as seen; the roll is undone.
    cv::Mat toCrop = cv::getRotationMatrix2D(centre, -turned.roll, 1);
    toCrop.at<double>(0, 2) += side / 2.0 - centre.x;
    toCrop.at<double>(1, 2) += side / 2.0 - centre.y;
    const cv::Mat whole(grey.height, grey.width, CV_8UC1, const_cast<uint8_t*>(grey.pixels.data()));
    GreyImage crop;
    crop.width = crop.height = side;
    crop.pixels.resize(size_t(side) * side);
    cv::Mat cropped(side, side, CV_8UC1, crop.pixels.data());
    cv::warpAffine(whole, cropped, toCrop, cropped.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    const float half = turned.size / 2;
    auto points = detector_.Landmarks(crop, {side / 2.0f - half, side / 2.0f - half, turned.size, turned.size});
    if (points.size() != size_t(kLandmarkCount)) return turned;
    cv::Mat back;
    cv::invertAffineTransform(toCrop, back);
    const double* m = back.ptr<double>(0);
    const double* n = back.ptr<double>(1);
    for (Vec2& p : points)
        p = {float(m[0] * p.x + m[1] * p.y + m[2]), float(n[0] * p.x + n[1] * p.y + n[2])};
    return TrackedFace::FromLandmarks(points);
}

}  // namespace engine::face
