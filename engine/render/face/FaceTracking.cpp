#include "engine/render/face/FaceTracking.h"

#include <algorithm>
#include <cmath>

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
    lostFrames_ = trackedFrames_ = misses_ = 0;
}

const TrackedFace& FaceTracking::Update(const GreyImage& grey) {
    if (grey.empty()) {
        Reset();
        return face_;
    }
    if (face_.found) {
        const bool detect = misses_ > 0 || ++trackedFrames_ % std::max(1, options_.detectEvery) == 0 ||
                            !detector_.hasLandmarks();
        if (!detect) {
            Fit(grey, BoxOf(face_));
        } else if (DetectAround(grey)) {
            misses_ = 0;
        } else if (++misses_ >= std::max(1, options_.missesToLose)) {
            Reset();
        }
        if (face_.found) return face_;
    }
    if (lostFrames_++ % std::max(1, options_.searchEvery) == 0 && Search(grey)) {
        lostFrames_ = trackedFrames_ = misses_ = 0;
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

bool FaceTracking::DetectAround(const GreyImage& grey) {
    const Rect last = BoxOf(face_);
    const float margin = last.width * 0.5f;
    Rect area(last.x - margin, last.y - margin, last.width + 2 * margin, last.height + 2 * margin);
    auto faces = detector_.Detect(grey, last.width * 0.6f, area, kTrackedFace / last.width);
    if (faces.empty()) return false;
    Fit(grey, faces.front().box);
    return true;
}

void FaceTracking::Fit(const GreyImage& grey, Rect box) {
    auto landmarks = detector_.Landmarks(grey, box);
    TrackedFace fitted = landmarks.size() == size_t(kLandmarkCount) ? TrackedFace::FromLandmarks(landmarks)
                                                                     : TrackedFace::InBox(box);
    if (fitted.found) face_ = fitted;
}

}  // namespace engine::face
