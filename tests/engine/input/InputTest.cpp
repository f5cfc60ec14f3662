/*
 * Drives input in two ways, by a timed script and by events queued from the host, and reads it
 * back through the static Input calls and a probe's log of pointer events. Input takes effect as
 * frames run, so each test queues or plays first, advances frames, then looks. The script parser
 * is also tested alone for its error messages.
 */
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/engine/ui/PointerProbe.h"
#include "tests/engine/ui/UiFixture.h"

using namespace uitest;
using engine::Vec2;

TEST_F(UiTest, ScriptedInputReplaysFrameByFrame) {
    std::vector<std::string> log;
    auto& area = ImageBox("area", {0, 0, 1080, 1920});
    auto& probe = area.gameObject().AddComponent<Probe>(&log);
    // The comment and the blank line make no events, and the drag line ends in \r\n, which must
    // parse like a plain \n; hence three events.
    auto script = engine::InputScript::Parse(
        "# a tap, a drag and the back key\n"
        "0.5 tap 540 960\n"
        "\n"
        "1.0 drag 100 500 100 900 0.4\r\n"
        "2.0 key Escape\n");
    ASSERT_TRUE(script.ok()) << script.error();
    ASSERT_EQ(script->events.size(), 3u);
    EXPECT_DOUBLE_EQ(script->Duration(), 2.0);
    ui.input.Play(*script);

    // Ends at 0.9 s, after the tap at 0.5 and before the drag at 1.0, so the log holds the tap
    // alone.
    Seconds(0.9);
    EXPECT_EQ(log, (std::vector<std::string>{"area.down", "area.up", "area.click"}));
    log.clear();
    // Reaches 1.5 s; the drag runs from 1.0 to 1.4 and is over by then.
    Seconds(0.6);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "area.down");
    EXPECT_EQ(log[1], "area.begin");
    EXPECT_EQ(log.back(), "area.end");
    // About 0.4 s at 60 frames a second: a step every frame.
    int steps = static_cast<int>(std::count(log.begin(), log.end(), "area.drag"));
    // 0.4 s at 60 frames a second is 24 steps; the range leaves room for how the first and last
    // frames fall.
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 26);
    EXPECT_EQ(probe.endPosition, (Vec2{100, 900}));

    int downFrames = 0, upFrames = 0;
    long long downFrame = -1, upFrame = -1;
    // Sixty frames run from about 1.5 s to 2.5 s and so pass the key event at 2.0. Polling after
    // every single frame is needed because a press or release shows for one frame only.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++downFrames, downFrame = engine.frameCount();
        if (engine::Input::GetKeyUp("Escape")) ++upFrames, upFrame = engine.frameCount();
    }
    EXPECT_EQ(downFrames, 1);
    EXPECT_EQ(upFrames, 1);
    // A scripted key is pressed in one frame and released in the next, never both in the same
    // frame.
    EXPECT_EQ(upFrame, downFrame + 1);
    EXPECT_FALSE(ui.input.IsPlaying());
}

TEST(InputScript, BadLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1.0 tap 10", "line 1: tap needs x and y"},
        {"0 tap 1 2\nabc tap 1 2", "line 2: expected a time"},
        {"1 swipe 1 2", "line 1: unknown event \"swipe\""},
        {"1 drag 1 2 3 4", "line 1: drag needs"},
        {"1 key", "line 1: key needs a key name"},
        {"1 tap 1 2 3", "line 1: unexpected \"3\""},
        {"-1 tap 1 2", "line 1: expected a time"},
        {"1 tap nan 2", "line 1: tap needs x and y"},
    };
    for (const auto& c : cases) {
        auto script = engine::InputScript::Parse(c.text);
        EXPECT_FALSE(script.ok()) << c.text;
        // Looks for a part of the message, so a row may give just its start, as "drag needs" does.
        EXPECT_NE(script.error().find(c.message), std::string::npos) << c.text << " -> " << script.error();
    }
    auto ok = engine::InputScript::Parse("0 down 1 2\n0.1 move 3 4\n0.2 up 3 4\n0.3 keydown Escape\n0.4 keyup Escape\n");
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok->events.size(), 5u);
}

TEST_F(UiTest, HostKeysLastOneFrameAndHeldKeysStayDown) {
    ui.input.QueueKeyDown("Escape");
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKeyDown("Escape"));
    EXPECT_TRUE(engine::Input::GetKey("Escape"));
    Frames(1);
    EXPECT_FALSE(engine::Input::GetKeyDown("Escape"));
    EXPECT_TRUE(engine::Input::GetKey("Escape"));
    ui.input.QueueKeyUp("Escape");
    Frames(1);
    EXPECT_TRUE(engine::Input::GetKeyUp("Escape"));
    EXPECT_FALSE(engine::Input::GetKey("Escape"));
    // The pointer in the facade, and a host with top-left coordinates.
    ui.input.QueuePointerDown(ui.input.FromTopLeft({100, 20}));
    Frames(1);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    // Input counts y from the bottom: 20 below the top of a screen 1920 high is 1900.
    EXPECT_EQ(engine::Input::mousePosition(), (Vec2{100, 1900}));
}
