/*
 * Checks how a transform turns anchors, pivot, size and offset into a rectangle on the screen, and
 * how a parent's rotation and scale reach its children. The expected values are worked out by hand
 * for a 1080 by 1920 screen, and compared with a small tolerance because the arithmetic is in
 * floats.
 */
#include "Fixture.h"

using namespace enginetest;

TEST_F(EngineTest, AnchoredRectanglesResolveAgainstTheScreen) {
    engine.SetScreenSize(1080, 1920);
    // The anchors mark out a part of the screen, sizeDelta is added to its size, and the pivot
    // says which point of the rectangle sits at the offset. In the fourth row x is 1080 - 10 - 200
    // = 870; in the last, -40 leaves 20 on each side.
    struct Case {
        engine::Vec2 amin, amax, pivot, size, pos;
        engine::Rect expected;
    } cases[] = {
        {{0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 480, 1080, 960}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 935, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20}, {10, 20, 200, 100}},
        {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -20}, {870, 1800, 200, 100}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {20, 20, 1040, 1880}},
    };
    for (const auto& c : cases) {
        auto& go = engine::GameObject::Create("r");
        auto& t = go.transform();
        t.anchorMin = c.amin;
        t.anchorMax = c.amax;
        t.pivot = c.pivot;
        t.sizeDelta = c.size;
        t.anchoredPosition = c.pos;
        engine::Rect r = t.WorldRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

TEST_F(EngineTest, ParentRotationAndScaleApplyToChildren) {
    auto& wheel = engine::GameObject::Create("wheel");
    wheel.transform().anchoredPosition = {0, 0};  // centre of the screen
    wheel.transform().sizeDelta = {0, 0};
    auto& card = engine::GameObject::Create("card", &wheel);
    card.transform().anchoredPosition = {300, 0};
    card.transform().sizeDelta = {10, 10};
    engine::Vec3 centre = wheel.transform().position();
    wheel.transform().localEulerAngles = {0, 0, 90};
    engine::Vec3 p = card.transform().position();
    EXPECT_NEAR(p.x - centre.x, 0.0f, 1e-3);
    // A quarter turn of the parent carries the child's offset (300, 0) to (0, 300), and the scale
    // of 2 below doubles it to 600.
    EXPECT_NEAR(p.y - centre.y, 300.0f, 1e-3);
    wheel.transform().localScale = {2, 2, 1};
    p = card.transform().position();
    EXPECT_NEAR(p.y - centre.y, 600.0f, 1e-3);
    EXPECT_NEAR(card.transform().rotation().ZAngle(), 90.0f, 1e-3);
    // World position survives a re-parent with worldPositionStays.
    auto& other = engine::GameObject::Create("other");
    // The new parent is neither turned nor scaled, so the child's local values have to change for
    // its world position to stay.
    card.transform().SetParent(&other.transform(), true);
    engine::Vec3 q = card.transform().position();
    EXPECT_NEAR(q.x, p.x, 1e-2);
    EXPECT_NEAR(q.y, p.y, 1e-2);
}
