// The headline bar: title by language, its place on tall screens, the marked button, the score
// and the self-closing menu.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/module/shell/MatchVoteSceneFixture.h"

namespace shelltest {
namespace {

// Checks the headline bar in two ways. The title test builds a bare bar by hand for each locale,
// while the others open the match-vote scene through the fixture and read the bar's public fields.
// Those must open the scene first, because that is what sets the fixture's headline pointer. From
// there the screen and score tests raise the bar's own events, and the menu tests send taps and
// move the virtual clock.
class HeadlineAreaTest : public MatchVoteTest {};

TEST_F(HeadlineAreaTest, TheTitleFollowsTheLocaleForEnglishAndSpanishOnly) {
    struct Case {
        const char* locale;  // nullptr: no key
        const char* title;
    };
    // Both "es-ES" and bare "es" give the Spanish title, so the region is not needed. Catalan,
    // Basque and a missing key leave the label as the scene wrote it.
    const Case cases[] = {{"en-GB", "MAN OF THE MATCH"}, {"es-ES", "JUGADOR DEL PARTIDO"},
                          {"es", "JUGADOR DEL PARTIDO"}, {"ca-ES", "SCENE TITLE"},
                          {"eu-ES", "SCENE TITLE"},      {nullptr, "SCENE TITLE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "no locale");
        SetLocale(c.locale);
        engine::GameObject* bar = nullptr;
        {
            engine::ConstructionScope scope;
            bar = &engine::GameObject::Create("Bar");
            auto& title = engine::GameObject::Create("Title", bar).AddComponent<engine::Text>();
            title.SetText("SCENE TITLE");
            bar->AddComponent<engine::CanvasGroup>();
            bar->AddComponent<qorvote::HeadlineArea>().title = &title;
        }
        EXPECT_EQ(bar->GetComponent<qorvote::HeadlineArea>()->title->text(), c.title);
        engine::Destroy(*bar);
        Frames(1);
    }
}

TEST_F(HeadlineAreaTest, TallScreensMoveTheBarToTheConfiguredHeight) {
    struct Case {
        int width, height;
        bool moved;
        const char* ratio;
    };
    // 1080 x 1920 is exactly 9:16 (120 times each) and 1536 x 2048 exactly 3:4, but 1125 x 2436 is
    // 375:812, about 0.4618, and is logged as the near ratio 6:13, about 0.4615.
    for (const Case& c :
         {Case{1125, 2436, true, "Aspect Ratio: (6, 13)"}, Case{1080, 1920, false, "Aspect Ratio: (9, 16)"},
          Case{1536, 2048, false, "Aspect Ratio: (3, 4)"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        log.Clear();
        Open(c.width, c.height);
        const engine::Vec3 before = headline->transform().localPosition();
        // The height comes with the downloaded configuration, so the position is read again only
        // after this line is logged; before that the bar may still be where the scene put it.
        ASSERT_TRUE(WaitForLog("Downloading Headline Images"));
        EXPECT_TRUE(log.Contains(c.ratio));
        const engine::Vec3 after = headline->transform().localPosition();
        EXPECT_FLOAT_EQ(after.x, before.x);
        EXPECT_FLOAT_EQ(after.y, c.moved ? kBarHeightOnTallScreens : before.y);
        const float top = headline->transform().WorldRect().yMax();
        EXPECT_LE(top, float(c.height)) << "the bar stays on the screen";
    }
}

TEST_F(HeadlineAreaTest, OneButtonIsMarkedForTheScreenInFront) {
    Open();
    struct Case {
        MotmScreen screen;
        engine::Image* marked;
    };
    // Instruction and AllResult share one button, so four buttons serve five screens.
    const Case cases[] = {{MotmScreen::Instruction, headline->allResults.get()},
                          {MotmScreen::AllResult, headline->allResults.get()},
                          {MotmScreen::Voting, headline->predict.get()},
                          {MotmScreen::Leaderboard, headline->leaderboad.get()},
                          {MotmScreen::Rewards, headline->rewards.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.screen));
        headline->SetCurrentScreen.Raise(c.screen);
        EXPECT_EQ(headline->currentScreen, c.screen);
        // Looking at all four buttons also proves that the mark of the previous case was taken
        // off.
        for (engine::Image* button : {headline->allResults.get(), headline->predict.get(),
                                      headline->leaderboad.get(), headline->rewards.get()})
            EXPECT_EQ(button->sprite == headline->allresultsActive, button == c.marked)
                << button->gameObject().name;
    }
}

TEST_F(HeadlineAreaTest, TheScoreIsTheFirstUsersOfTheFirstEntry) {
    Open();
    qorvote::UserModel none;
    headline->SetUserModel.Raise(none);
    EXPECT_EQ(headline->score->text(), "0") << "no entry: the label keeps its text";
    qorvote::UserModel model;
    // The three scores differ so that a wrong pick shows: the second user would give 7, the second
    // entry 9, and the sum 1266.
    model.scores.resize(2);
    model.scores[0].users.resize(2);
    model.scores[0].users[0].score.score = 1250;
    model.scores[0].users[1].score.score = 7;
    model.scores[1].users.resize(1);
    model.scores[1].users[0].score.score = 9;
    headline->SetUserModel.Raise(model);
    EXPECT_EQ(headline->score->text(), "1250");
}

TEST_F(HeadlineAreaTest, TheMenuClosesThreeSecondsAfterTheFirstOpeningEvenWhenReopened) {
    OpenLoaded();
    // Six seconds outlast the onboarding screen, which is hidden 5.6 seconds after the cover
    // lifts.
    Seconds(6);
    const double start = clock.Now();
    // Runs to a time counted from start, so the frames that the taps use up do not add to the
    // later times.
    auto at = [&](double t) { runner.RunFor(start + t - clock.Now()); };
    Tap("MenuButton");  // opens at 0
    at(1.0);
    Tap("MenuButton");  // closed by hand at 1
    EXPECT_FALSE(headline->isMenuOpen);
    at(2.0);
    Tap("MenuButton");  // opened again at 2
    // 2.95 and 3.05 stand on either side of the first opening's three seconds; counted from the
    // second opening, the close would come at 5.
    at(2.95);
    EXPECT_TRUE(headline->isMenuOpen);
    EXPECT_EQ(headline->menuView->alpha(), 1.0f);
    at(3.05);
    EXPECT_FALSE(headline->isMenuOpen) << "the first opening's close";
    EXPECT_FALSE(headline->menuView->interactable());
    at(6.0);
    EXPECT_FALSE(headline->isMenuOpen) << "the second opening's close was withdrawn";
    EXPECT_EQ(headline->menuView->alpha(), 0.0f);
    EXPECT_FALSE(headline->menuView->blocksRaycasts());
}

TEST_F(HeadlineAreaTest, MenuItemsTakeNoTapOnceTheMenuStartsToClose) {
    struct Case {
        const char* name;
        bool closeFirst;
        int scene;
    };
    // The item leads to scene 4, the season vote; staying on 3, the match vote, means the tap was
    // refused.
    for (const Case& c : {Case{"open", false, 4}, Case{"closing", true, 3}}) {
        SCOPED_TRACE(c.name);
        OpenLoaded();
        Seconds(6);
        Tap("MenuButton");
        Seconds(0.3);
        if (c.closeFirst) {
            Tap("MenuButton");
            // The menu is still more than half visible here, so the refused tap is due to its
            // input being off and not to its having faded away.
            EXPECT_GT(headline->menuView->alpha(), 0.5f) << "still fading out";
        }
        Tap("MenuView/SeasonVoteItem");
        Frames(1);
        EXPECT_EQ(engine.activeSceneIndex(), c.scene);
    }
}

}  // namespace
}  // namespace shelltest
