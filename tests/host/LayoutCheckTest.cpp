// The layout check on small screens built here: each kind of finding, and what must not be one
// (hidden panels, buttons of different panels, one button inside another); the canvas scaling
// and the safe area it relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/device/ScreenSafeArea.h"
#include "host/lib/LayoutCheck.h"
#include "scenes/Layout.h"

namespace {

using qorvote::host::CheckLayout;
using namespace qorvote::scenes;

class LayoutCheckTest : public ::testing::Test {
protected:
    LayoutCheckTest() : runner(engine, clock) {}

    void Shape(int w, int h) {
        engine.SetScreenSize(w, h);
        engine.SetSafeArea(engine::device::SafeAreaFor(w, h));
    }
    std::vector<std::string> Findings() {
        runner.RunFrames(1);
        std::vector<std::string> out;
        for (const auto& f : CheckLayout(engine)) out.push_back(f.path + ": " + f.what);
        return out;
    }

    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner;
};

TEST_F(LayoutCheckTest, TextsThatSplitAWordOrRunPastTheirBoxAreFound) {
    struct Case {
        const char* text;
        Box box;
        const char* finding;  // "" for none
    };
    const Case cases[] = {
        {"RANKING", {{0.4f, 0.5f}, {0.5f, 0.55f}}, "Canvas/Label: text \"RANKING\" splits a word: "},
        {"RANKING", {{0.3f, 0.5f}, {0.7f, 0.55f}}, ""},
        {"MAN OF THE MATCH", {{0.35f, 0.5f}, {0.6f, 0.53f}}, "Canvas/Label: text \"MAN OF THE MATCH\" is cut: 2 lines need"},
        {"MAN OF THE MATCH", {{0.35f, 0.5f}, {0.6f, 0.56f}}, ""},  // two lines that fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto& canvas = Canvas();
        Label(canvas, "Label", c.box, c.text, {.size = 40});
        auto found = Findings();
        if (*c.finding == 0) {
            EXPECT_TRUE(found.empty()) << found.front();
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].rfind(c.finding, 0), 0u) << found[0];
        }
        engine::Destroy(canvas);
        runner.RunFrames(1);
    }
}

// The same label and buttons fit on every shape from 720 x 1280 to the tablet: sizes scale with
// the canvas, and the buttons kept safe leave the notch and the home indicator free.
TEST_F(LayoutCheckTest, ScaledAndSafeLayoutsHaveNoFindingOnAnyShape) {
    for (auto [w, h] : {std::pair{1080, 1920}, {720, 1280}, {1125, 2436}, {1536, 2048}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Shape(w, h);
        auto& canvas = Canvas();
        Label(canvas, "Title", {{0.2f, 0.9f}, {0.8f, 0.98f}}, "MAN OF THE MATCH", {.size = 60});
        KeepSafe(Button(canvas, "Back", Box::Pinned({0, 1}, {240, 120}, {152, -92})).object);
        KeepSafe(Button(canvas, "Shutter", {{0.4f, 0.005f}, {0.6f, 0.095f}}).object);
        auto found = Findings();
        EXPECT_TRUE(found.empty()) << found.front();
        engine::Destroy(canvas);
        runner.RunFrames(1);
    }
}

TEST_F(LayoutCheckTest, ButtonsOffTheScreenInTheUnsafeBandsOrCoveringEachOtherAreFound) {
    Shape(1125, 2436);
    auto& canvas = Canvas();
    Button(canvas, "Back", Box::Pinned({0, 1}, {240, 120}, {152, -92}));        // under the notch
    Button(canvas, "Wide", {{-0.1f, 0.4f}, {0.5f, 0.45f}});                       // off the left edge
    Button(canvas, "A", {{0.1f, 0.6f}, {0.4f, 0.7f}});
    Button(canvas, "B", {{0.3f, 0.65f}, {0.6f, 0.75f}});                          // over A
    auto& other = Panel(canvas, "Other", Box::Full());
    Button(other.gameObject(), "C", {{0.1f, 0.6f}, {0.4f, 0.7f}});                // another panel: no finding
    auto& hidden = Panel(canvas, "Hidden", Box::Full(), {.hidden = true});
    Button(hidden.gameObject(), "D", {{-0.5f, 0.6f}, {0.4f, 0.7f}});             // not shown: no finding
    auto outer = Button(canvas, "Outer", {{0.1f, 0.2f}, {0.9f, 0.3f}});
    Button(outer.object, "Inner", {{0.1f, 0.1f}, {0.5f, 0.9f}});                  // inside its parent: meant

    auto found = Findings();
    ASSERT_EQ(found.size(), 3u) << testing::PrintToString(found);
    EXPECT_EQ(found[0].rfind("Canvas/Back: in the unsafe band", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("Canvas/Wide: outside the screen", 0), 0u) << found[1];
    EXPECT_EQ(found[2], "Canvas/A: overlaps Canvas/B");
}

TEST_F(LayoutCheckTest, TheCanvasShowsTheReferenceScreenOnEveryShape) {
    struct Case {
        int w, h;
        float scale;
        engine::Vec2 units;
    };
    for (const Case& c : {Case{1080, 1920, 1, {1080, 1920}}, Case{720, 1280, 2.0f / 3, {1080, 1920}},
                          Case{1125, 2436, 1125.0f / 1080, {1080, 2338.56f}},
                          Case{1536, 2048, 2048.0f / 1920, {1440, 1920}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Shape(c.w, c.h);
        auto& canvas = Canvas();
        auto& scaler = *canvas.GetComponent<engine::CanvasScaler>();
        EXPECT_NEAR(scaler.scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(CanvasSize(canvas).x, c.units.x, 0.05f);
        EXPECT_NEAR(CanvasSize(canvas).y, c.units.y, 0.05f);
        // A box of the canvas covers the same part of every screen.
        auto& half = Area(canvas, "Half", {{0, 0}, {0.5f, 1}});
        const engine::Rect r = half.transform().WorldRect();
        EXPECT_NEAR(r.width, c.w / 2.0f, 0.5f);
        EXPECT_NEAR(r.height, float(c.h), 0.5f);
        // Safe: laid over the part of the screen clear of the bands.
        auto& bar = KeepSafe(Area(canvas, "Bar", {{0, 0.9f}, {1, 1}}));
        const engine::Rect safe = engine.safeArea();
        EXPECT_NEAR(bar.transform().WorldRect().yMax(), safe.yMax(), 0.5f);
        EXPECT_NEAR(bar.transform().WorldRect().height, 0.1f * safe.height, 0.5f);
        engine::Destroy(canvas);
        runner.RunFrames(1);
    }
}

}  // namespace
