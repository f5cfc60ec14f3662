/*
 * Tests tweens from the easing curves up to their life cycle. A tween writes a value through its
 * setter each frame until it ends, is killed or loses its target object, and a completion callback
 * may have an owner of its own. The tests move simulated time on with Seconds and then look at the
 * variables that the setters wrote.
 */
#include "Fixture.h"
#include "engine/core/Tween.h"

using namespace enginetest;
using engine::tween::Ease;

// OutQuad at 0.5 is 1 - 0.5² = 0.75 and OutCubic is 1 - 0.5³ = 0.875. The last two rows lie
// outside 0 to 1 and must be clamped: the bare OutQuad formula would give 0 at t = 2, not 1.
TEST(Easing, ValuesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},    {Ease::OutQuad, 0.5f, 0.75f},  {Ease::OutQuad, 0.0f, 0.0f},
        {Ease::OutQuad, 1.0f, 1.0f},   {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 2.0f, 1.0f},   {Ease::OutCubic, -1.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(engine::tween::Evaluate(c.ease, c.t), c.expected);
}

TEST_F(EngineTest, TweenReachesTargetAndCompletesOnce) {
    auto& go = engine::GameObject::Create("g");
    float value = 0;
    int completed = 0;
    engine::tween::Float(go, 0, 10, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++completed; });
    Seconds(0.25);
    EXPECT_GT(value, 5.0f);  // out-quad is past half way at half time
    EXPECT_LT(value, 10.0f);
    Seconds(0.5);
    // The last write lands exactly on the target, although the time simulated runs past the end.
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.tweens().Count(), 0);
}

TEST_F(EngineTest, TwoTweensOnOnePropertyTheLaterStartedDecides) {
    auto& go = engine::GameObject::Create("g");
    float alpha = 0;
    engine::tween::Float(go, 0, 1, 1.0f, [&](float v) { alpha = v; });
    engine::tween::Float(go, 1, 0, 0.5f, [&](float v) { alpha = v; });
    // The second tween ended at 0.5 s. At 0.6 s the first stands at about 1 - 0.4² = 0.84, between
    // the two limits.
    Seconds(0.6);
    EXPECT_LT(alpha, 1.0f);  // the first still runs and writes...
    EXPECT_GT(alpha, 0.0f);  // ...and wins once the second has finished
    Seconds(0.5);
    EXPECT_FLOAT_EQ(alpha, 1.0f);

    engine::tween::Float(go, 0, 1, 1.0f, [&](float v) { alpha = v; });
    // A tween from 0.5 to 0.5 writes a constant. The other one would show 0.75 at half time, so
    // the result tells which wrote last.
    engine::tween::Float(go, 0.5f, 0.5f, 1.0f, [&](float v) { alpha = v; });
    Seconds(0.5);
    EXPECT_FLOAT_EQ(alpha, 0.5f);  // both running: the later one writes last
}

TEST_F(EngineTest, KillStopsWithoutCallbackAndTweensEndWithTheirTarget) {
    auto& go = engine::GameObject::Create("g");
    auto& other = engine::GameObject::Create("o");
    float a = 0, b = 0;
    int callbacks = 0;
    auto h = engine::tween::Float(go, 0, 1, 1.0f, [&](float v) { a = v; }).OnComplete([&] { ++callbacks; });
    engine::tween::Float(other, 0, 1, 1.0f, [&](float v) { b = v; }).OnComplete([&] { ++callbacks; });
    Seconds(0.2);
    // Killing leaves the value where it is: there is no jump to the end and no completion.
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    float killedAt = a;
    engine::Destroy(other);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(a, killedAt);
    EXPECT_LT(b, 1.0f);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(EngineTest, ACompletionOwnedByAnotherObjectIsDroppedWhenThatObjectGoesFirst) {
    struct Screen : engine::Behaviour {
        int shown = 0;
    };
    auto& panel = engine::GameObject::Create("panel");
    auto& screen = engine::GameObject::Create("screen").AddComponent<Screen>();
    auto& kept = engine::GameObject::Create("kept").AddComponent<Screen>();
    float a = 0;
    int unowned = 0, reachedScreen = 0;
    // Three equal tweens share one target and differ only in who owns the completion: an object
    // that goes early, one that stays, and nobody.
    engine::tween::Float(panel, 0, 1, 0.5f, [&](float v) { a = v; }).OnComplete(screen, [&] { ++reachedScreen; });
    engine::tween::Float(panel, 0, 1, 0.5f, [](float) {}).OnComplete(kept, [&kept] { ++kept.shown; });
    engine::tween::Float(panel, 0, 1, 0.5f, [](float) {}).OnComplete([&] { ++unowned; });
    Seconds(0.2);
    // Falls at 0.2 s of 0.5 s, so the owner is gone before the completion is due while the target
    // lives on.
    engine::Destroy(screen.gameObject());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(a, 1.0f);  // the tween ran on with its target
    EXPECT_EQ(reachedScreen, 0);
    EXPECT_EQ(kept.shown, 1);
    EXPECT_EQ(unowned, 1);
}

TEST_F(EngineTest, LocalRotationTakesTheShortArc) {
    auto& go = engine::GameObject::Create("wheel");
    go.transform().localEulerAngles = {0, 0, 350};
    engine::tween::LocalRotate(go.transform(), {0, 0, 10}, 0.4f, Ease::Linear);
    Seconds(0.2);
    float z = go.transform().localEulerAngles.z;
    // From 350 to 10 the short way is +20 degrees, and half of that gives 360. The long way would
    // pass 180 here.
    EXPECT_NEAR(z, 360.0f, 0.6f);  // half way through +20 degrees, not -340
    Seconds(0.3);
    // The end is the angle as it was asked for, 10, and not the 370 that the turn passes through.
    EXPECT_FLOAT_EQ(go.transform().localEulerAngles.z, 10.0f);
}
