// Screen base: fades, input flags and completion events on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "module/screen/GameScreen.h"
#include "tests/module/ModuleFixture.h"

namespace {

using qorvote::GameScreen;

// Checks how a screen answers its ShowScreen and HideScreen events: input switches as the event is
// raised, alpha follows over time, and a completion event tells that the fade has ended. Screens
// are made by MakeScreen, which leaves the canvas group in a shared pointer for Input and the
// alpha checks. The tests move the clock themselves through Seconds and Frames, so they can look
// at the state before, during and after a fade.
class GameScreenTest : public qvtest::ModuleTest {
protected:
    // A panel as scenes build it: alpha and input as given.
    GameScreen& MakeScreen(bool shown, bool withGroup = true) {
        engine::ConstructionScope scope;
        auto& go = engine::GameObject::Create("Panel");
        if (withGroup) {
            auto& g = go.AddComponent<engine::CanvasGroup>();
            g.SetAlpha(shown ? 1 : 0);
            g.SetInteractable(shown);
            g.SetBlocksRaycasts(shown);
            group = &g;
        }
        return go.AddComponent<GameScreen>();
    }
    void Seconds(double s) { runner.RunFor(s); }
    bool Input() const { return group->interactable() && group->blocksRaycasts(); }

    // Belongs to the last panel made with a group. A panel made without one leaves it unchanged,
    // null at first, so Input must not be called then.
    engine::CanvasGroup* group = nullptr;
};

TEST_F(GameScreenTest, FadesWithInputAtOnceAndTellsTheEndOnce) {
    struct Case {
        const char* name;
        bool startShown;
        std::vector<const char*> raises;  // "show" / "hide", all in one frame
        float endAlpha;
        bool endInput;
        int shownEvents, hiddenEvents;
    };
    // In the fifth row both events come in one frame on a hidden panel: alpha ends at 0 with input
    // off, yet each fade still reports its end, giving 1 and 1.
    const Case cases[] = {
        {"show a hidden panel", false, {"show"}, 1, true, 1, 0},
        {"hide a shown panel", true, {"hide"}, 0, false, 0, 1},
        {"hide an already hidden panel", false, {"hide"}, 0, false, 0, 1},
        {"show an already shown panel", true, {"show"}, 1, true, 1, 0},
        {"show then hide at once: the later fade wins", false, {"show", "hide"}, 0, false, 1, 1},
        {"hide then show at once", true, {"hide", "show"}, 1, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScreen& screen = MakeScreen(c.startShown);
        Frames(1);
        int shown = 0, hidden = 0;
        screen.ShowScreenComplete.Add([&] { ++shown; });
        screen.HideScreenComplete.Add([&] { ++hidden; });
        // Taken as std::string so that the comparison is by text, not by pointer.
        for (std::string r : c.raises) (r == "show" ? screen.ShowScreen : screen.HideScreen).Raise();
        EXPECT_EQ(Input(), c.endInput) << "input changes the moment the screen is told";
        Seconds(0.25);
        EXPECT_EQ(shown + hidden, 0) << "no completion before the fade ends";
        // Now 0.55 s after the raise: the fade has to end between 0.25 and 0.55 s.
        Seconds(0.3);
        EXPECT_FLOAT_EQ(group->alpha(), c.endAlpha);
        EXPECT_EQ(Input(), c.endInput);
        EXPECT_EQ(shown, c.shownEvents);
        EXPECT_EQ(hidden, c.hiddenEvents);
        Seconds(1);
        EXPECT_EQ(shown, c.shownEvents) << "once per fade";
        EXPECT_EQ(hidden, c.hiddenEvents);
    }
}

TEST_F(GameScreenTest, AHandlerAddedLaterRunsAfterTheBaseFadeHasStarted) {
    GameScreen& screen = MakeScreen(false);
    Frames(1);
    // An alpha no panel has, so a handler that never ran fails the check for 0.
    float alphaSeen = -1;
    bool inputSeen = false;
    screen.ShowScreen.Add([&] {
        alphaSeen = group->alpha();
        inputSeen = Input();
    });
    screen.ShowScreen.Raise();
    EXPECT_FLOAT_EQ(alphaSeen, 0) << "the fade has only begun";
    EXPECT_TRUE(inputSeen) << "the base handler ran first";
}

TEST_F(GameScreenTest, APanelWithoutCanvasGroupLogsAtCreationAndAtEachShow) {
    const std::string line = "<color=yellow>Screen does not have canvasgroup</color>";
    GameScreen& screen = MakeScreen(false, false);
    Frames(1);
    EXPECT_EQ(log.Count(line), 1);
    int ended = 0;
    screen.ShowScreenComplete.Add([&] { ++ended; });
    screen.HideScreenComplete.Add([&] { ++ended; });
    screen.ShowScreen.Raise();
    screen.HideScreen.Raise();
    Seconds(1);
    // One line from creation and one from ShowScreen; HideScreen adds none.
    EXPECT_EQ(log.Count(line), 2);
    EXPECT_EQ(ended, 0) << "nothing fades, so nothing ends";
}

}  // namespace
