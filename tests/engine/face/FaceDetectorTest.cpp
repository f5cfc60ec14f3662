/*
 * Places one portrait's face at known positions, sizes and angles, then checks what the detector,
 * the landmark model and the tracker report against those values. Pictures without a face, a
 * search limited to an area, a blurred face and an absent landmark model cover the other outcomes.
 * Most tests use the shared detector; the one without landmarks builds its own, so the shared one
 * keeps its model.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/face/FaceDetector.h"
#include "engine/render/face/FaceTracking.h"
#include "tests/engine/face/FacePictures.h"
#include "tests/support/CaseName.h"

namespace {

using engine::face::FaceDetector;
using engine::face::TrackedFace;
using namespace facetest;

struct Placement {
    std::string name;
    cv::Size frame;
    cv::Point2f centre;
    // The angle is counter-clockwise as seen, the same sense as the roll the tracker reports.
    double scale, degrees;
    // Smallest face side to look for, in pixels; it has to stay below 88 times scale, so the 0.45
    // case, about 40 pixels wide, uses 36.
    float minFace;
};

// GoogleTest finds this by argument type and uses it to print the parameter.
void PrintTo(const Placement& c, std::ostream* os) { *os << testsupport::CaseName(c.name); }

class FaceFound : public ::testing::TestWithParam<Placement> {};

// Found where it was put, at its size, and the landmarks fitted by the tracker give its roll.
TEST_P(FaceFound, WhereItWasPutWithItsSizeAndRoll) {
    const Placement& p = GetParam();
    auto grey = GreyOf(Placed(p.frame, p.centre, p.scale, p.degrees));
    auto& detector = FaceDetector::Shared();
    auto faces = detector.Detect(grey, p.minFace);
    ASSERT_FALSE(faces.empty());
    const engine::Rect box = faces.front().box;
    // The tolerances grow with the face: at scale 0.45 the side is 39.6 pixels, so the box centre
    // may be off by about 8.
    const float side = kFaceSide * float(p.scale);
    EXPECT_NEAR(box.x + box.width / 2, p.centre.x, side * 0.2f);
    EXPECT_NEAR(box.y + box.height / 2, p.centre.y, side * 0.2f);
    EXPECT_NEAR(box.width, side, side * 0.3f);

    ASSERT_EQ(detector.Landmarks(grey, box).size(), 68u);
    // The tracker takes its minimum as a share of the picture's height, while Detect takes pixels:
    // 80 in a 480-pixel frame becomes about 0.167.
    engine::face::FaceTracking tracking(detector, {.searchMinFace = p.minFace / float(p.frame.height)});
    const TrackedFace& face = tracking.Update(grey);
    ASSERT_TRUE(face.found);
    EXPECT_TRUE(face.fromLandmarks);
    EXPECT_NEAR(face.roll, p.degrees, 5);
    EXPECT_NEAR(face.centre.x, p.centre.x, side * 0.15f);
    EXPECT_NEAR(face.centre.y, p.centre.y, side * 0.15f);
    // The forehead sits above the eyes, turned with the face.
    engine::Vec2 up = face.points[engine::face::kForeheadFirst + 3] - face.points[engine::face::kNoseTip];
    // Picture y grows downwards, hence the minus sign: an upright face gives 90 degrees, and one
    // turned by 30 gives 120.
    EXPECT_NEAR(std::atan2(-up.y, up.x) * engine::kRad2Deg, 90 + p.degrees, 8);
}

// The first case puts the face where the portrait already has it, so the picture is neither moved
// nor scaled.
INSTANTIATE_TEST_SUITE_P(Portrait, FaceFound,
                         ::testing::Values(Placement{"upright", {512, 512}, {223, 127}, 1, 0, 80},
                                           Placement{"turned_15", {640, 480}, {320, 240}, 1, 15, 80},
                                           Placement{"turned_30", {640, 480}, {300, 220}, 1, 30, 80},
                                           Placement{"turned_minus_30", {640, 480}, {340, 260}, 1, -30, 80},
                                           Placement{"small_face", {640, 480}, {480, 120}, 0.45, 0, 36}));

TEST(FaceDetector, NothingWhereThereIsNoFace) {
    auto& detector = FaceDetector::Shared();
    const cv::Mat& portrait = Portrait();
    // The suit with its round badge and the helmet: the detector's near misses stay below its bar.
    EXPECT_TRUE(detector.Detect(GreyOf(portrait(cv::Rect(0, 260, 512, 252)).clone())).empty());
    EXPECT_TRUE(detector.Detect(GreyOf(cv::Mat(480, 640, CV_8UC4, kBackdrop))).empty());
    // A picture smaller than the detector's window, or none at all.
    EXPECT_TRUE(detector.Detect(GreyOf(Placed({60, 60}, {30, 30}))).empty());
    // An image without pixels must give an empty result rather than fail.
    EXPECT_TRUE(detector.Detect(engine::face::GreyImage{}).empty());
}

TEST(FaceDetector, LimitedToAnAreaAndReduced) {
    auto& detector = FaceDetector::Shared();
    auto grey = GreyOf(Placed({1280, 720}, {900, 400}));
    // The box comes back in coordinates of the whole picture, not of the area: the expected centre
    // is 900, not 900 - 760 = 140.
    auto inside = detector.Detect(grey, 60, engine::Rect(760, 260, 280, 280), 0.8f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0].box.x + inside[0].box.width / 2, 900, 15);
    // This area ends at x = 600, well left of the face.
    EXPECT_TRUE(detector.Detect(grey, 60, engine::Rect(0, 0, 600, 720)).empty());
}

// Something face-like where the face was keeps it followed only for a while: a face the detector is
// never sure of again is let go, and a search does not take it up.
TEST(FaceTracking, AFaceNeverSeenSureAgainIsLetGoAfterItsGrace) {
    const engine::face::FaceTracking::Options options{.weakToLose = 4};
    engine::face::FaceTracking tracking(FaceDetector::Shared(), options);
    const cv::Mat sharp = Placed({640, 480}, {320, 240}, 1.1);
    // A row of 23 equal weights adding up to 1 smears the picture sideways without changing its
    // overall brightness.
    cv::Mat blurred, streak = cv::Mat::ones(1, 23, CV_32F) / 23.0f;
    cv::filter2D(sharp, blurred, -1, streak);
    // Following has to begin on the sharp picture, because a search does not accept the blurred
    // one.
    ASSERT_TRUE(tracking.Update(GreyOf(sharp)).found);
    const auto grey = GreyOf(blurred);
    // The cap of 20 ends the loop even if the face is never let go.
    int followed = 0;
    while (followed < 20 && tracking.Update(grey).found) ++followed;
    EXPECT_GE(followed, options.weakToLose);
    EXPECT_LE(followed, options.weakToLose + options.detectEvery);
    // Two full search intervals pass, so the blurred face is refused by searches too, not just
    // left unexamined between them.
    for (int i = 0; i < 2 * options.searchEvery; ++i) EXPECT_FALSE(tracking.Update(grey).found) << i;
    EXPECT_TRUE(tracking.Update(GreyOf(sharp)).found);
}

TEST(FaceDetector, WithoutTheLandmarkModelOneWarningAndTheBoxAlone) {
    engine::SetLogToStderr(false);
    engine::LogCapture log;
    FaceDetector detector("/nonexistent/landmarks.dat");
    auto grey = GreyOf(Placed({640, 480}, {320, 240}));
    auto faces = detector.Detect(grey);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(detector.Landmarks(grey, faces[0].box).empty());
    EXPECT_FALSE(detector.hasLandmarks());

    engine::face::FaceTracking tracking(detector);
    const TrackedFace& face = tracking.Update(grey);
    ASSERT_TRUE(face.found);
    EXPECT_FALSE(face.fromLandmarks);
    EXPECT_NEAR(face.centre.x, 320, 15);
    EXPECT_NEAR(face.centre.y, 240, 15);
    // A box alone says nothing about turning, so the roll is exactly zero.
    EXPECT_EQ(face.roll, 0);
    int warnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("landmark model") != std::string::npos) ++warnings;
    // Landmarks were asked for directly and the tracker then ran on the same detector, yet the
    // warning must appear once only.
    EXPECT_EQ(warnings, 1);
    engine::SetLogToStderr(true);
}

}  // namespace
