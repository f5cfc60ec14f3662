// The results wheel under real pointer input: the drag steps, the long fling without a snap, the
// lock, and its height from the configuration.
#include "WheelFixture.h"
#include "module/config/Config.h"
#include "module/wheel/AllResultCarousel.h"

namespace {

using qorvote::AllResultCarousel;
using qvtest::WheelTest;

TEST_F(WheelTest, ResultsWheelFlingsFivefoldOverOneSecondAndRestsAnywhere) {
    auto& wheelCarousel = BuildWheel<AllResultCarousel>();
    EXPECT_EQ(AllResultCarousel::Instance(), &wheelCarousel);
    // A flick downward within one frame: two steps of 5 degrees, then the fling of 30 x 5.
    Flick({300, 900}, {0, -50});
    EXPECT_FALSE(wheelCarousel.SpinningClockwise);
    Seconds(1.1);
    EXPECT_NEAR(wheelCarousel.CurrentRotation(), 10 + 150, 1e-3);
    EXPECT_FALSE(wheelCarousel.rotationTween.IsActive());
    EXPECT_FALSE(wheelCarousel.autoRotateAdjustTween.IsActive());  // no snap: it rests at 160

    // A slow drag (velocity below 0.3) leaves the wheel where the steps took it.
    wheelCarousel.RotateCarouselToAngle(10);
    Drag({300, 900}, {{0, 12}, {0, 1}, {0, 1}}, false);
    Seconds(1);
    ui.input.QueuePointerUp({300, 914});
    Frames(1);
    Seconds(1);
    EXPECT_NEAR(wheelCarousel.CurrentRotation(), 10 - 1.4f, 1e-3);
    EXPECT_TRUE(wheelCarousel.SpinningClockwise);
}

TEST_F(WheelTest, LockedResultsWheelIgnoresEveryDrag) {
    auto& wheelCarousel = BuildWheel<AllResultCarousel>();
    wheelCarousel.IsFixedRotation = true;
    wheelCarousel.RotateCarouselToAngle(-30);
    EXPECT_FLOAT_EQ(wheelCarousel.CurrentRotation(), 330);
    Drag({300, 900}, {{0, 40}, {0, 40}});
    Flick({300, 900}, {0, 200});
    Seconds(1.5);
    EXPECT_FLOAT_EQ(wheelCarousel.CurrentRotation(), 330);
    EXPECT_FLOAT_EQ(wheelCarousel.startPointerY, 0);  // the drag begin did not even store its start
}

TEST_F(WheelTest, ResultsWheelTakesItsHeightFromTheConfiguration) {
    qorvote::Config* config = nullptr;
    extraBuild = [&](engine::GameObject&) {
        config = &engine::GameObject::Create("Config").AddComponent<qorvote::Config>();
    };
    BuildWheel<AllResultCarousel>();
    const float x = wheel->localPosition().x;
    config->ConfigModel.emplace().motm.allResultPositionY = -240;
    config->ConfigReady.Raise();
    EXPECT_FLOAT_EQ(wheel->localPosition().x, x);
    EXPECT_FLOAT_EQ(wheel->localPosition().y, -240);
}

}  // namespace
