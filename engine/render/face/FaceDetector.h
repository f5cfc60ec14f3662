#pragma once
// Finds frontal faces and their 68 landmarks in grey pictures (dlib's HOG frontal face detector and
// its 68-point shape predictor, FaceModels.h).
//
// Contract:
// - Detect() returns the faces it is confident about (score above minScore: kMinScore unless a
//   caller asks for weaker answers too), best first, as boxes in picture pixels (top-left origin,
//   y down). Faces down to `minFace` pixels across are looked
//   for (the picture is enlarged first when that is below the detector's 80-pixel window); a face
//   turned in the picture plane by up to about 30 degrees is still found. `area` limits the search
//   to part of the picture; `scale` below 1 searches a reduced copy (cheaper, bigger faces only).
// - Landmarks() fits the 68 points in the box (picture pixels). Without the landmark model it
//   returns nothing: the model is a data file of the system (/usr/share/dlib/...), loaded once on
//   first use from LandmarkModelPath(); when it cannot be read the log gets one warning line and
//   the tracker falls back to the detector's box.
// - Each model is set up on its first use (Detect() needs no landmarks), from the build's prepared
//   copy (PreparedFaceModels.h) when it is there and made from that very landmark file, else from
//   dlib's own forms (slower: over a second a process); the models are the same either way.
// - One detector is shared by the process (Shared()); one thread at a time uses it (the camera
//   feed's tracking thread while a camera scene runs).
//
//   auto& detector = engine::face::FaceDetector::Shared();
//   auto faces = detector.Detect(grey);
//   if (!faces.empty()) auto points = detector.Landmarks(grey, faces[0].box);
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/face/GreyImage.h"
#include "engine/render/face/PreparedFaceModels.h"

namespace engine::face {

struct FaceDetection {
    Rect box;  // picture pixels, top-left origin, y down
    double score = 0;
};

class FaceDetector {
public:
    // Below this the detector's answers include round badges and patterned cloth.
    static constexpr double kMinScore = 0.3;

    explicit FaceDetector(std::filesystem::path landmarkModel,
                          std::filesystem::path prepared = PreparedFaceModelsPath());
    ~FaceDetector();
    FaceDetector(const FaceDetector&) = delete;
    FaceDetector& operator=(const FaceDetector&) = delete;

    static FaceDetector& Shared();
    // QV_FACE_LANDMARKS when set, else Debian's libdlib-data file.
    static std::filesystem::path LandmarkModelPath();

    std::vector<FaceDetection> Detect(const GreyImage& grey, float minFace = 80, std::optional<Rect> area = {},
                                      float scale = 1, double minScore = kMinScore) const;
    std::vector<Vec2> Landmarks(const GreyImage& grey, Rect box) const;
    // Loads the model if it was not tried yet.
    bool hasLandmarks() const;

private:
    struct Models;
    const FrontalModel& frontal() const;
    const LandmarkModel* landmarks() const;
    std::filesystem::path landmarkModel_, prepared_;
    mutable std::unique_ptr<Models> models_;
};

}  // namespace engine::face
