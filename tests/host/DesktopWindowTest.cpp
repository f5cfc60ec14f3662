#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/systems/UiSystems.h"
#include "host/lib/DesktopWindow.h"
#include "tests/host/HostTestSupport.h"
#include "tests/host/XvfbDisplay.h"

namespace {

using qorvote::host::DesktopWindow;

// A 320 x 480 screen: four coloured quarters and a button in the lower-left one.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(xvfb.ready()) << "Xvfb did not start (scripts/setup installs it)";
        screen = std::make_unique<hosttest::XScreen>(xvfb.name());
        ASSERT_TRUE(screen->connected());
        engine::SetLogToStderr(false);
        engine.SetScreenSize(320, 480);
        const engine::Color colours[4] = {{0.9f, 0.2f, 0.1f}, {0.1f, 0.7f, 0.2f}, {0.2f, 0.3f, 0.9f}, {0.95f, 0.9f, 0.2f}};
        for (int i = 0; i < 4; ++i) Box("Quarter", {float(i % 2) * 160, float(i / 2) * 240, 160, 240}, colours[i]);
        auto& button = Box("Button", {40, 60, 100, 60}, engine::Color(0.1f, 0.1f, 0.1f));
        button.gameObject().AddComponent<engine::Button>().onClick.Add([this] { ++clicks; });
    }
    void TearDown() override {
        window.reset();
        screen.reset();
        engine::SetLogToStderr(true);
    }

    engine::Image& Box(const char* name, engine::Rect r, engine::Color c) {
        auto& go = engine::GameObject::Create(name);
        auto& t = go.transform();
        t.anchorMin = t.anchorMax = t.pivot = {0, 0};
        t.anchoredPosition = {r.x, r.y};
        t.sizeDelta = r.size();
        auto& image = go.AddComponent<engine::Image>();
        image.color = c;
        return image;
    }

    void Open(double scale) {
        auto opened = DesktopWindow::Open("window test", 320, 480, scale);
        ASSERT_TRUE(opened.ok()) << opened.error();
        window = std::move(opened).value();
    }

    // One frame as the host runs it: the window's events, the engine, the picture.
    bool Frame() {
        bool open = window->Poll(ui.input);
        engine.Step(1.0 / 60);
        window->Show(ui.renderer);
        screen->Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return open;
    }

    // Frames until `done` holds; a loaded machine maps the window and passes events late, so
    // the bound is generous real time rather than a number of frames.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
        }
        return true;
    }

    // The largest difference between the engine's frame and what the screen shows of the window.
    int Difference() {
        const engine::image::Image frame = ui.renderer.Framebuffer();
        const engine::image::Image shot = screen->Grab(window->Placement());
        if (shot.rgba.size() != frame.rgba.size()) return 255;
        int worst = 0;
        for (size_t k = 0; k < frame.rgba.size(); ++k)
            worst = std::max(worst, std::abs(int(frame.rgba[k]) - int(shot.rgba[k])));
        return worst;
    }

    // Whether the display pixel (x, y) shows the colour.
    bool Shows(int x, int y, engine::Color c) {
        const engine::image::Image shot = screen->Grab({float(x), float(y), 1, 1});
        if (shot.rgba.size() != 4) return false;
        const float want[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
            if (std::abs(int(shot.rgba[k]) - int(std::lround(want[k] * 255))) > 8) return false;
        return true;
    }

    hosttest::XvfbDisplay xvfb;
    std::unique_ptr<hosttest::XScreen> screen;
    engine::Engine engine;
    engine::UiSystems ui{engine};
    std::unique_ptr<DesktopWindow> window;
    int clicks = 0;
};

TEST_F(DesktopWindowTest, ShowsTheEnginesFrame) {
    Open(1.0);
    const engine::Rect at = window->Placement();
    EXPECT_EQ(at.width, 320);
    EXPECT_EQ(at.height, 480);
    // The window is mapped after a few rounds of events; then the screen holds the frame.
    EXPECT_TRUE(FramesUntil([&] { return Difference() <= 2; })) << "the window does not show the engine's frame";
}

TEST_F(DesktopWindowTest, AClickReachesTheButtonAndEscapeIsTheBackKey) {
    Open(0.5);  // a half-size window: the click is scaled back onto the screen
    const engine::Rect at = window->Placement();
    ASSERT_EQ(at.width, 160);
    // The button's middle, (90, 90) from the screen's lower left, in the window's pixels.
    const int x = int(at.x) + 45, y = int(at.y) + (480 - 90) / 2;
    // A click before the window is on the screen would land on the root window.
    ASSERT_TRUE(FramesUntil([&] { return Shows(x, y, {0.1f, 0.1f, 0.1f}); })) << "the window never showed";
    // As a person clicks: the pointer arrives, the button goes down, then up, each seen by the
    // window in its own frames (a loaded machine could otherwise deliver the press before the
    // window knows the pointer is over it).
    screen->MoveTo(x, y);
    for (int i = 0; i < 10; ++i) Frame();
    screen->Button(true);
    for (int i = 0; i < 5; ++i) Frame();
    screen->Button(false);
    FramesUntil([&] { return clicks > 0; });
    EXPECT_EQ(clicks, 1);

    screen->PressEscape();
    EXPECT_TRUE(FramesUntil([&] { return ui.input.GetKeyDown("Escape"); }));
}

}  // namespace

namespace {

class WindowRunTest : public hosttest::HostTest {};

// A run in a window goes on the real clock; without a display it fails before anything runs.
TEST_F(WindowRunTest, ARunInAWindowIsRealTimeAndNeedsADisplay) {
    const std::vector<std::string> args = {"run", "--feature", "none", "--window", "--window-scale", "0.25",
                                           "--seconds", "0.5", "--no-status", "--out", (root / "out").string()};
    {
        hosttest::XvfbDisplay xvfb;
        ASSERT_TRUE(xvfb.ready());
        auto r = hosttest::Cli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("of real time"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ended: the time was up"), std::string::npos) << r.out;
    }
    const char* display = std::getenv("DISPLAY");
    const std::string kept = display ? display : "";
    unsetenv("DISPLAY");
    auto r = hosttest::Cli(args);
    if (!kept.empty()) setenv("DISPLAY", kept.c_str(), 1);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
}

}  // namespace
