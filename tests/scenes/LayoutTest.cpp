/*
 * Checks the scene-building helpers against live UI objects: where fractional boxes land on
 * screen, which elements take a tap, and how lookups by path succeed or fail. Each test builds its
 * elements through the helpers, then reads back world rectangles, click counts, or component
 * addresses and exception texts. The table loops use non-fatal expectations, so one wrong case
 * doesn't stop the later ones.
 */
#include "scenes/Layout.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/ui/UiFixture.h"

using namespace qorvote::scenes;
using engine::Rect;
using Place = qorvote::scenes::Box;  // the fixture has its own Box

namespace {

class LayoutTest : public uitest::UiTest {};

// A box inside a parent at (100, 200, 800, 1000) of the 1080 x 1920 screen.
TEST_F(LayoutTest, BoxesPlaceElementsByTheirParentsFractions) {
    struct Case {
        const char* name;
        Place box;
        Rect expected;
    };
    const Place bar{{0.1f, 0.2f}, {0.9f, 0.3f}};  // (180, 400, 640, 100)
    // Y grows upwards, yet Down and Cell count rows from the top: the first of two rows starts at
    // 200 + 500 = 700. A gap is a fraction of the box being split, taken out before the division:
    // four rows with 0.04 gaps are (1 - 3 * 0.04) / 4 = 0.22 high, or 220. A pinned box puts its
    // own matching point on the anchor: top left is (100, 1200), shifted to (132, 1168), and a
    // height of 120 puts the lower edge at 1048.
    const Case cases[] = {
        {"full", Place::Full(), {100, 200, 800, 1000}},
        {"box", bar, {180, 400, 640, 100}},
        {"first of three across, no gap", bar.Across(0, 3), {180, 400, 640.0f / 3, 100}},
        {"last of two across with a gap", bar.Across(1, 2, 0.5f), {180 + 640 * 0.75f, 400, 640 * 0.25f, 100}},
        {"top of two down", Place::Full().Down(0, 2), {100, 700, 800, 500}},
        {"bottom of four down with a gap", Place::Full().Down(3, 4, 0.04f), {100, 200, 800, 220}},
        {"grid cell, column 2 row 1 of 3 x 2", Place::Full().Cell(2, 1, 3, 2), {100 + 1600.0f / 3, 200, 800.0f / 3, 500}},
        {"inside", bar.Inside({{0.5f, 0}, {1, 0.5f}}), {500, 400, 320, 50}},
        {"pinned top left", Place::Pinned({0, 1}, {240, 120}, {32, -32}), {132, 1048, 240, 120}},
        {"pinned centre", Place::Pinned({0.5f, 0.5f}, {100, 50}), {450, 675, 100, 50}},
    };
    auto& parent = UiTest::Box("Parent", {100, 200, 800, 1000});
    for (const auto& c : cases) {
        Rect r = Area(parent, c.name, c.box).transform().WorldRect();
        // The tolerance absorbs float rounding in fractions such as thirds.
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.name;
    }
}

// A hidden panel takes no touch: the button behind it gets the tap. Shown, its own button does;
// its background keeps the tap from what lies behind, a picture and a button's label do not.
TEST_F(LayoutTest, HiddenPanelsTakeNoTouchAndLabelsAndPicturesLetTouchesThrough) {
    struct Case {
        const char* name;
        bool hidden;
        bool background;
        int behindClicks, panelClicks;
    };
    // The hidden case keeps its background on, so it shows that hiding overrides the background
    // too.
    const Case cases[] = {
        {"hidden panel", true, true, 1, 0},
        {"shown panel", false, true, 0, 1},
        {"shown panel, tap beside its button", false, true, 0, 0},
        {"shown panel without background, tap beside its button", false, false, 1, 0},
    };
    for (const auto& c : cases) {
        auto& canvas = Canvas();
        auto behind = Button(canvas, "Behind", Place::Full());
        auto& panel = Panel(canvas, "Panel", Place::Full(), {.hidden = c.hidden, .background = c.background
                                                                                    ? std::optional(engine::Color::Black())
                                                                                    : std::nullopt});
        // Both pictures fill the panel, so in the last case they cover the tapped point and the
        // click must pass through them to reach the button behind.
        Picture(panel.gameObject(), "Decoration", Place::Full());
        RawPicture(panel.gameObject(), "Snapshot", Place::Full());
        auto own = Button(panel.gameObject(), "Own", {{0.25f, 0.25f}, {0.75f, 0.75f}}, {.text = "Own"});
        int behindClicks = 0, panelClicks = 0;
        behind.button.onClick.Add([&] { ++behindClicks; });
        own.button.onClick.Add([&] { ++panelClicks; });
        Frames(1);
        // The case name picks the tap point, so renaming a case can change what it tests. Own
        // spans x 270 to 810 and y 480 to 1440: (540, 960) is its centre, while (100, 100) misses
        // it but still lies on the panel.
        bool beside = std::string(c.name).find("beside") != std::string::npos;
        Tap(beside ? engine::Vec2{100, 100} : engine::Vec2{540, 960});
        EXPECT_EQ(behindClicks, c.behindClicks) << c.name;
        EXPECT_EQ(panelClicks, c.panelClicks) << c.name;
        EXPECT_EQ(own.label->text(), "Own");
        // Each case builds its own canvas, so the old full-size buttons have to go before the next
        // tap.
        engine::Destroy(canvas);
        Frames(1);
    }
}

TEST_F(LayoutTest, LookupsAreTypedAndNameWhatIsMissing) {
    auto& canvas = Canvas();
    auto& popUp = Panel(canvas, "PopUp", Place::Full());
    auto yes = Button(popUp.gameObject(), "YesButton", Place::Full(), {.text = "Yes"});
    // Comparing addresses proves that the lookup returns the very component the builder made.
    EXPECT_EQ(&Get<engine::Button>(canvas, "PopUp/YesButton"), &yes.button);
    EXPECT_EQ(&Get<engine::Text>(canvas, "PopUp/YesButton/Text"), yes.label);
    EXPECT_EQ(&Get(canvas, "PopUp"), &popUp.gameObject());

    struct Case {
        std::string path;
        std::string message;
    };
    // The message gives the whole path, then the first segment that failed and the object searched
    // for it. Names are case-sensitive, and an empty segment counts as a missing name instead of
    // being skipped. In the last case the object exists but lacks the requested type, which has
    // its own message.
    const Case cases[] = {
        {"PopUp/NoButton", "scene: no \"PopUp/NoButton\" under \"Canvas\" (\"NoButton\" is missing under \"PopUp\")"},
        {"Popup/YesButton", "scene: no \"Popup/YesButton\" under \"Canvas\" (\"Popup\" is missing under \"Canvas\")"},
        {"PopUp//Text", "scene: no \"PopUp//Text\" under \"Canvas\" (\"\" is missing under \"PopUp\")"},
        {"", "scene: no \"\" under \"Canvas\" (\"\" is missing under \"Canvas\")"},
        {"PopUp/YesButton/Text", "scene: \"Canvas/PopUp/YesButton/Text\" has no engine::Button"},
    };
    for (const auto& c : cases) {
        // A lookup that returns must fail the case explicitly, or a missing exception would go
        // unnoticed.
        try {
            Get<engine::Button>(canvas, c.path);
            ADD_FAILURE() << c.path << " was found";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
