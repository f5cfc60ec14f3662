#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/face/FaceDetector.h"
#include "engine/render/face/FaceModels.h"
#include "engine/render/face/PreparedFaceModels.h"
#include "tests/engine/face/FacePictures.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::face;

// The build's copy holds both models: the frontal detector dlib has built in, and a 68-point
// landmark model (made only when it rebuilds dlib's byte for byte; the detector below compares
// what they find).
TEST(PreparedFaceModels, TheBuildsCopyHoldsBothModels) {
    const fs::path landmarkFile = FaceDetector::LandmarkModelPath();
    const PreparedFaceModels prepared = ReadPreparedFaceModels(PreparedFaceModelsPath(), landmarkFile);
    ASSERT_FALSE(prepared.frontal.empty()) << PreparedFaceModelsPath();
    ASSERT_TRUE(prepared.landmarks) << PreparedFaceModelsPath() << " from " << landmarkFile;
    EXPECT_TRUE(FrontalModel::FromSaved(prepared.frontal).Saved() == FrontalModel::BuiltIn().Saved());
    EXPECT_EQ(LandmarkModel::FromArrays(*prepared.landmarks).parts(), 68u);
}

// A small model of one tree: one split between two feature pixels, two leaves, `points` points.
LandmarkArrays TinyArrays(uint32_t points = 1) {
    LandmarkArrays a;
    a.cascades = 1, a.trees = 1, a.splits = 1, a.pixels = 2, a.values = 2 * points;
    a.initialShape.assign(a.values, 0.5f);
    a.splitPixels = {0, 1};
    a.thresholds = {3.5f};
    a.leaves.assign(2 * a.values, 0.125f);
    a.leaves[0] = -0.25f;
    a.pixelCoordinates = {0.25f, 0.5f, 0.75f, 0.5f};
    return a;
}

bool Same(const LandmarkArrays& a, const LandmarkArrays& b) {
    return a.cascades == b.cascades && a.trees == b.trees && a.splits == b.splits && a.pixels == b.pixels &&
           a.values == b.values && a.initialShape == b.initialShape && a.splitPixels == b.splitPixels &&
           a.thresholds == b.thresholds && a.leaves == b.leaves && a.pixelCoordinates == b.pixelCoordinates;
}

// The copy is read only when it is whole, and its landmark part only for the very file it was
// made from; the frontal part does not depend on that file.
TEST(PreparedFaceModels, ReadOnlyWhenWholeAndMadeFromThatFile) {
    struct Case {
        std::string name;
        std::function<void(const fs::path& copy, fs::path& source)> change;
        bool frontal, landmarks;
    };
    const std::vector<Case> cases = {
        {"as made", [](const fs::path&, fs::path&) {}, true, true},
        {"landmark file grown", [](const fs::path&, fs::path& source) { std::ofstream(source, std::ios::app) << "x"; },
         true, false},
        {"landmark file rewritten later",
         [](const fs::path&, fs::path& source) {
             fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(5));
         },
         true, false},
        {"another landmark file alike",
         [](const fs::path&, fs::path& source) {
             fs::path other = source.parent_path() / "other.dat";
             fs::copy_file(source, other);
             fs::last_write_time(other, fs::last_write_time(source));
             source = other;
         },
         true, false},
        {"landmark file gone", [](const fs::path&, fs::path& source) { fs::remove(source); }, true, false},
        {"copy cut short", [](const fs::path& copy, fs::path&) { fs::resize_file(copy, fs::file_size(copy) - 1); },
         false, false},
        {"copy of another format",
         [](const fs::path& copy, fs::path&) {
             std::string bytes = testsupport::ReadFile(copy);
             bytes[0] = 'X';
             testsupport::WriteFile(copy, bytes);
         },
         false, false},
        {"no copy", [](const fs::path& copy, fs::path&) { fs::remove(copy); }, false, false},
    };
    const LandmarkArrays tiny = TinyArrays();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder folder("prepared");
        fs::path source = folder.path() / "landmarks.dat";
        testsupport::WriteFile(source, "a landmark model");
        const fs::path copy = folder.path() / "build/face-models.bin";
        ASSERT_TRUE(WritePreparedFaceModels(copy, "frontal", source, &tiny).ok());
        c.change(copy, source);
        const PreparedFaceModels read = ReadPreparedFaceModels(copy, source);
        EXPECT_EQ(read.frontal, c.frontal ? "frontal" : "");
        ASSERT_EQ(read.landmarks.has_value(), c.landmarks);
        if (c.landmarks) {
            EXPECT_TRUE(Same(*read.landmarks, tiny));
        }
    }
    // Made without a landmark file: the frontal part alone.
    testsupport::TempFolder folder("prepared");
    const fs::path copy = folder.path() / "face-models.bin";
    ASSERT_TRUE(WritePreparedFaceModels(copy, "frontal", {}, nullptr).ok());
    const PreparedFaceModels read = ReadPreparedFaceModels(copy, FaceDetector::LandmarkModelPath());
    EXPECT_EQ(read.frontal, "frontal");
    EXPECT_FALSE(read.landmarks);
}

// The shared detector (on the build's copy) finds what dlib's own files find, to the last bit.
TEST(PreparedFaceModels, WithoutACopyTheDetectorFindsTheSame) {
    const auto grey = facetest::GreyOf(facetest::Placed({640, 480}, {300, 220}, 1, 20));
    FaceDetector& shared = FaceDetector::Shared();
    testsupport::TempFolder folder("prepared");
    FaceDetector detector(FaceDetector::LandmarkModelPath(), folder.path() / "none.bin");
    const auto expected = shared.Detect(grey), faces = detector.Detect(grey);
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].box.x, expected[0].box.x);
    EXPECT_EQ(faces[0].box.width, expected[0].box.width);
    EXPECT_EQ(faces[0].score, expected[0].score);
    const auto points = shared.Landmarks(grey, expected[0].box), fitted = detector.Landmarks(grey, faces[0].box);
    ASSERT_EQ(points.size(), 68u);
    ASSERT_EQ(fitted.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(fitted[i].x, points[i].x) << "point " << i;
        EXPECT_EQ(fitted[i].y, points[i].y) << "point " << i;
    }
}

// A copy that does not rebuild (a damaged frontal part; landmark arrays of 68 points that compare a
// pixel they do not read) is passed over: the detector uses dlib's built-in detector, and reads the
// landmark file itself (here not a model: the one warning, and no landmarks).
TEST(PreparedFaceModels, ACopyThatDoesNotRebuildIsPassedOver) {
    engine::SetLogToStderr(false);
    engine::LogCapture log;
    testsupport::TempFolder folder("prepared");
    const fs::path source = folder.path() / "landmarks.dat", damaged = folder.path() / "damaged.bin";
    testsupport::WriteFile(source, "not a landmark model");
    LandmarkArrays bad = TinyArrays(68);
    bad.splitPixels = {0, 2};
    ASSERT_TRUE(WritePreparedFaceModels(damaged, "not a detector", source, &bad).ok());
    ASSERT_TRUE(ReadPreparedFaceModels(damaged, source).landmarks);

    const auto grey = facetest::GreyOf(facetest::Placed({640, 480}, {300, 220}, 1, 20));
    FaceDetector detector(source, damaged);
    const auto faces = detector.Detect(grey);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].score, FaceDetector::Shared().Detect(grey).at(0).score);
    EXPECT_FALSE(detector.hasLandmarks());
    EXPECT_TRUE(detector.Landmarks(grey, faces[0].box).empty());
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning) ++warnings;
    EXPECT_EQ(warnings, 1);
    engine::SetLogToStderr(true);
}

}  // namespace
