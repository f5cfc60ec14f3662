#pragma once
// dlib's two face models behind plain types. All of dlib's numerics (the HOG scan, the landmark
// fit, the models' decoding) are compiled in FaceModels.cpp alone: optimised in every build and, in
// the sanitizer builds, without their instrumentation, the standing libdlib itself has. The code
// that sets the models up and hands frames between threads (FaceDetector.cpp, CameraFeed.cpp) stays
// instrumented. This header includes no dlib, so no other unit instantiates its templates.
//
// Contract:
// - FrontalModel is the HOG frontal face detector. BuiltIn() decodes the model compiled into dlib
//   (slow: an entropy-coded stream); Saved() / FromSaved() are its plain serial form, which reads
//   back fast. Scan() returns the faces scoring above `minScore`, boxes in the view's pixels.
// - LandmarkModel is the 68-point shape predictor. Read() reads dlib's own file (slow: every number
//   is coded on its own); ArraysOf() turns such a file into LandmarkArrays, from which FromArrays()
//   rebuilds the very same model in a few bulk copies (Saved() compares two models byte for byte).
//   Fit() places the points in a box (inclusive corners, view pixels).
// - Bad input (a damaged stream, inconsistent arrays) throws std::runtime_error with a short reason.
//
//   auto frontal = engine::face::FrontalModel::BuiltIn();
//   auto faces = frontal.Scan({grey.pixels.data(), grey.width, grey.height, grey.width}, 0.3);
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::face {

// 8-bit grey pixels, rows from the top, `stride` bytes apart; not owned.
struct GreyView {
    const uint8_t* pixels = nullptr;
    long width = 0, height = 0, stride = 0;
};

struct FoundFace {
    long left = 0, top = 0, width = 0, height = 0;
    double confidence = 0;
};

struct LandmarkPoint {
    float x = 0, y = 0;
};

// A shape predictor of `cascades` levels of `trees` full binary trees each (`splits` splits and
// splits + 1 leaves per tree), every level reading `pixels` feature pixels; the shape has `values`
// numbers (x, y per point).
struct LandmarkArrays {
    uint32_t cascades = 0, trees = 0, splits = 0, pixels = 0, values = 0;
    std::vector<float> initialShape;      // values
    std::vector<uint32_t> splitPixels;    // cascades * trees * splits * 2: the two pixels compared
    std::vector<float> thresholds;        // cascades * trees * splits
    std::vector<float> leaves;            // cascades * trees * (splits + 1) * values
    std::vector<float> pixelCoordinates;  // cascades * pixels * 2: each feature pixel in the mean shape
};

class FrontalModel {
public:
    static FrontalModel BuiltIn();
    static FrontalModel FromSaved(std::string_view saved);
    std::string Saved() const;

    std::vector<FoundFace> Scan(GreyView view, double minScore) const;

    FrontalModel(FrontalModel&&) noexcept;
    FrontalModel& operator=(FrontalModel&&) noexcept;
    ~FrontalModel();

private:
    struct Impl;
    explicit FrontalModel(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class LandmarkModel {
public:
    static LandmarkModel Read(std::istream& dlibFile);
    static LandmarkArrays ArraysOf(std::istream& dlibFile);
    static LandmarkModel FromArrays(const LandmarkArrays& arrays);
    std::string Saved() const;

    unsigned long parts() const;
    std::vector<LandmarkPoint> Fit(GreyView view, long left, long top, long right, long bottom) const;

    LandmarkModel(LandmarkModel&&) noexcept;
    LandmarkModel& operator=(LandmarkModel&&) noexcept;
    ~LandmarkModel();

private:
    struct Impl;
    explicit LandmarkModel(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// dlib's version ("19.24.0"): the built-in frontal model comes with it.
std::string DlibVersion();

}  // namespace engine::face
