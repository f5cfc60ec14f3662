#pragma once
// Follows one face through a camera's frames at a small cost per frame.
//
// Contract:
// - Update() takes the next camera frame (grey) and returns the face in it: its kPointCount points
//   (FaceLayout.h) in picture pixels (top-left origin, y down), its centre, its size (the side of
//   its face box) and its roll (degrees, counter-clockwise as seen).
// - While no face is followed it searches the whole frame, reduced so that the smallest face it
//   looks for (searchMinFace of the frame's shorter side) fills the detector's window, once every
//   searchEvery frames (searching() says whether the next Update may). Once a face is found it is
//   followed: every detectEvery-th frame the detector looks again only around the last face (a
//   reduced crop), and on the frames between the landmarks are refitted in the box the last
//   landmarks give. A face the detector is not sure of there (turned away, blurred by movement)
//   is still followed while something face-like sits where the face was (a weaker answer of the
//   detector, of about the face's place and size); the detector then looks every frame. The face
//   is lost (found = false) after missesToLose detections in a row with nothing face-like there,
//   or after weakToLose frames in a row without a sure answer; the search starts on the next frame.
// - The points are the 68 landmarks and the forehead fitted to them (the layout's average face
//   moved, turned and scaled onto the landmarks). A face turned in the picture plane has its
//   landmarks fitted again in an upright copy of its surroundings. A landmark that moved by less
//   than a hundredth of the face since the last frame moves half the way (a still head does not
//   shimmer); larger movement is followed at once. Without the landmark model they are the layout's
//   face placed in the detector's box, upright.
// - The picture size may change between frames; Reset() forgets the face.
//
//   engine::face::FaceTracking tracking(engine::face::FaceDetector::Shared());
//   const auto& face = tracking.Update(engine::face::GreyImage::Of(*picture));
//   if (face.found) Place(face.centre, face.size, face.roll);
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/face/FaceLayout.h"
#include "engine/render/face/GreyImage.h"

namespace engine::face {

class FaceDetector;

struct TrackedFace {
    bool found = false;
    bool fromLandmarks = false;  // false: placed in the detector's box
    std::array<Vec2, kPointCount> points{};
    Vec2 centre;
    float size = 0;
    float roll = 0;

    // The layout's face with its box unit square mapped onto `box` (picture pixels), upright.
    static TrackedFace InBox(Rect box);
    // The layout's face fitted to 68 landmarks (least squares: move, turn, scale).
    static TrackedFace FromLandmarks(std::span<const Vec2> landmarks);
};

class FaceTracking {
public:
    struct Options {
        float searchMinFace = 0.2f;
        int searchEvery = 3;
        int detectEvery = 3;
        int missesToLose = 2;
        int weakToLose = 30;
    };

    explicit FaceTracking(const FaceDetector& detector);
    FaceTracking(const FaceDetector& detector, Options options);

    const TrackedFace& Update(const GreyImage& grey);
    const TrackedFace& face() const { return face_; }
    bool searching() const { return !face_.found; }
    void Reset();

private:
    enum class Seen { Nothing, FaceLike, Face };

    bool Search(const GreyImage& grey);
    Seen DetectAround(const GreyImage& grey);
    void Fit(const GreyImage& grey, Rect box);
    TrackedFace Upright(const GreyImage& grey, const TrackedFace& turned) const;
    TrackedFace Steadied(const TrackedFace& fitted) const;

    static constexpr float kUprightRoll = 8;  // degrees beyond which the landmarks are refitted upright
    // The detector's weaker answers: a face turned, blurred or half in shadow scores here, the
    // picture's other parts score lower, except now and then a patch well away from the face.
    static constexpr double kFaceLikeScore = -0.6;

    const FaceDetector& detector_;
    Options options_;
    TrackedFace face_;
    int lostFrames_ = 0;
    int trackedFrames_ = 0;
    int misses_ = 0;
    int weak_ = 0;
};

}  // namespace engine::face
