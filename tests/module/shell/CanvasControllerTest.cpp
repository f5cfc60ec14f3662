// The canvas controller in the real match-vote scene: first screen, cover, switching, the
// tutorial rule, feeds, back and menu.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "module/config/ImageDownloader.h"
#include "scenes/Scenes.h"
#include "tests/module/shell/MatchVoteSceneFixture.h"

namespace shelltest {
namespace {

using qorvote::prefs::Get;
namespace prefs = qorvote::prefs;

// Plays the match-vote scene through its controller: saved preferences set the stage, the scene is
// opened, taps or raised events move it on, and the tests read back which screen is in front. Many
// tests run a table and open the scene afresh for each row, so preferences that carry over have to
// be put back first. Several wait six seconds after loading, to get past the onboarding, and 0.6 s
// after a change, to let fades end. The controller's CurrentScreen, the headline's copy and the
// panels' visibility are checked separately because each could be wrong alone.
class CanvasControllerTest : public MatchVoteTest {};

// Voting comes first only in the row that has both a stored mode of 0 and a current game: with 0
// and Matchday 3 the voting screen is in front and its targetName is Matchday 3. Mode 1, mode 2 or
// no mode leaves the results there, although the same game is set.
TEST_F(CanvasControllerTest, TheGameModeChoosesTheFirstScreenOnceTheCoverLifts) {
    struct Case {
        const char* name;
        std::optional<int> gameMode;
        const char* currentGame;
        MotmScreen screen;
    };
    const Case cases[] = {
        {"no game mode: results", std::nullopt, "Matchday 3", MotmScreen::AllResult},
        {"game mode 1: results", 1, "Matchday 3", MotmScreen::AllResult},
        {"game mode 2: results", 2, "Matchday 3", MotmScreen::AllResult},
        {"live start: the current game's vote", 0, "Matchday 3", MotmScreen::Voting},
        {"live start without a current game: results", 0, "", MotmScreen::AllResult},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored value outlives a row, so a missing key has to be deleted; skipping the write
        // would leave whatever mode was stored before.
        if (c.gameMode)
            prefs().SetInt("game_mode", *c.gameMode);
        else
            prefs().DeleteKey("game_mode");
        prefs().SetString("current_game", c.currentGame);
        Open();
        EXPECT_EQ(controller->blackLoading->alpha(), 1.0f) << "black until the images arrive";
        EXPECT_TRUE(controller->blackLoading->blocksRaycasts());
        ASSERT_TRUE(FramesUntil([&] { return controller->loadingDone(); }));
        Seconds(1);
        EXPECT_EQ(controller->blackLoading->alpha(), 0.0f);
        EXPECT_FALSE(controller->blackLoading->blocksRaycasts());
        EXPECT_EQ(controller->CurrentScreen, c.screen);
        EXPECT_EQ(headline->currentScreen, c.screen);
        const qorvote::GameScreen* front =
            c.screen == MotmScreen::Voting ? static_cast<qorvote::GameScreen*>(voting) : results;
        EXPECT_TRUE(Shown(front));
        if (c.screen == MotmScreen::Voting) {
            EXPECT_EQ(voting->targetName, c.currentGame);
        }
    }
}

TEST_F(CanvasControllerTest, TheCoverLiftsAfterItsTimeOutWhenImagesAreMissing) {
    // Nine are wanted and seven can come, so the count is never reached and only the time-out can
    // lift the cover.
    WriteConfig({.totalNumberOfImages = 9});  // two more than the scene asks for
    prefs().SetInt("game_mode", 1);
    const double start = clock.Now();
    Open();
    auto* images = qorvote::ImageDownloader::Instance();
    ASSERT_TRUE(FramesUntil([&] { return images->ImageDownloaded == 7; }))
        << "every picture there is arrives";
    ASSERT_LT(clock.Now() - start, 4.5);
    // Runs to 4.9 s after the start however long the downloads took: if they ended at 1.2 s,
    // another 3.7 s pass. With the 0.2 s below, the time-out is pinned between 4.9 and 5.1 s.
    runner.RunFor(start + 4.9 - clock.Now());
    EXPECT_FALSE(controller->loadingDone());
    EXPECT_EQ(controller->blackLoading->alpha(), 1.0f);
    EXPECT_FALSE(log.Contains("Downloaded All Images"));
    Seconds(0.2);
    EXPECT_TRUE(controller->loadingDone());
    EXPECT_EQ(log.Count("Unable to download all images"), 1);
    Seconds(0.5);
    EXPECT_EQ(controller->blackLoading->alpha(), 0.0f);
    EXPECT_FALSE(controller->blackLoading->blocksRaycasts());
    EXPECT_EQ(controller->CurrentScreen, MotmScreen::AllResult);

    // Pictures that arrive late show, but the first screen was chosen once.
    Seconds(6);
    Tap("RANKINGButton");
    // Raised by hand after the time-out has already opened the results. A second choice of the
    // first screen would pull the user off the leaderboard.
    images->AllImagesDownloaded.Raise();
    Seconds(0.6);
    EXPECT_EQ(controller->CurrentScreen, MotmScreen::Leaderboard);
    EXPECT_TRUE(Shown(leaderboard));
}

// The cover's line speaks the language the configuration's texts will come in, the missing key
// included (Spanish, as the language manager reads it).
TEST_F(CanvasControllerTest, TheCoverSaysItIsLoadingInTheLanguageTheTextsWillComeIn) {
    struct Case {
        const char* locale;
        const char* line;
    };
    // A missing locale and one without a line of its own differ: none gives Spanish, fr-FR gives
    // English. Basque is read from eu-ES and Catalan from a bare ca, so a region is not required.
    for (const Case& c : {Case{nullptr, "Cargando..."}, Case{"en-GB", "Loading..."}, Case{"eu-ES", "Kargatzen..."},
                          Case{"ca", "Carregant..."}, Case{"fr-FR", "Loading..."}}) {
        SCOPED_TRACE(c.locale ? c.locale : "no locale");
        SetLocale(c.locale);
        Open();
        const auto* line = controller->blackLoading->gameObject().transform().Find("Loading");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->gameObject().GetComponent<engine::Text>()->text(), c.line);
    }
}

// The first opening of the voting screen on a device shows the instructions over it.
TEST_F(CanvasControllerTest, TheTutorialShowsTheInstructionsOnceOverTheVotingScreen) {
    struct Case {
        const char* name;
        // -99 is a mark for the table and is never stored; it makes the test delete the key.
        // Missing and -1 both count as not yet seen, 0 as seen.
        int tutorial;  // "tutorial_complete" before; -99: missing
        // Captures the fixture, not a screen, so results is looked up when the row runs and names
        // the panel of the scene opened for it.
        std::function<void()> open;
        bool instructionsShown;
        MotmScreen screen;
    };
    const Case cases[] = {
        {"through a results card", -99, [this] { results->CardClick.Raise("Matchday 3"); }, true,
         MotmScreen::Voting},
        {"through the left tab", -1, [this] { Tap("LeftTab"); }, true, MotmScreen::Voting},
        {"through a card once the tutorial was seen", 0, [this] { results->CardClick.Raise("Matchday 3"); },
         false, MotmScreen::Voting},
        // Prepared twice: the second pass hides what the first one showed.
        {"through the predict button", -1, [this] { Tap("VOTEButton"); }, false, MotmScreen::Voting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetString("current_game", "Matchday 3");
        prefs().SetInt("game_mode", 1);
        OpenLoaded();
        Seconds(6);  // past the onboarding
        // Written only after the scene has settled, so nothing during opening can use the key up
        // before the row's own action.
        if (c.tutorial == -99)
            prefs().DeleteKey("tutorial_complete");
        else
            prefs().SetInt("tutorial_complete", c.tutorial);
        c.open();
        Seconds(0.6);
        EXPECT_EQ(Get(prefs::TutorialComplete), 0) << "the tutorial is used up";
        // Voting in every row, even with the instructions lying on top: the tutorial route does
        // not make them the current screen.
        EXPECT_EQ(controller->CurrentScreen, c.screen);
        EXPECT_EQ(headline->predict->sprite, headline->predictActive) << "the predict button is marked";
        EXPECT_TRUE(Shown(voting));
        EXPECT_TRUE(Hidden(results));
        EXPECT_EQ(Shown(instructions), c.instructionsShown);
        EXPECT_EQ(Hidden(instructions), !c.instructionsShown);
        if (c.instructionsShown) {
            Tap(qorvote::scenes::Get(instructions->gameObject(), "ExitButton"));
            Seconds(0.6);
            EXPECT_TRUE(Hidden(instructions)) << "leaving the instructions";
            EXPECT_TRUE(Shown(voting));
            EXPECT_EQ(controller->CurrentScreen, MotmScreen::Voting);
        }
    }
}

TEST_F(CanvasControllerTest, OnlyANonZeroKeyOfTheGameShowsTheInstructions) {
    struct Case {
        std::optional<int> gameKey;
        bool instructionsShown;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{-1, true}, Case{1, true}}) {
        SCOPED_TRACE(c.gameKey ? std::to_string(*c.gameKey) : "missing");
        // Takes the tutorial out of play, which leaves the key named after the game to decide. A
        // stored -1 or 1 shows the instructions, 0 or no key does not.
        prefs().SetInt("tutorial_complete", 0);
        if (c.gameKey)
            prefs().SetInt("Matchday 3", *c.gameKey);
        else
            prefs().DeleteKey("Matchday 3");
        OpenLoaded();
        Seconds(6);
        results->CardClick.Raise("Matchday 3");
        Seconds(0.6);
        EXPECT_EQ(Shown(instructions), c.instructionsShown);
        // Unlike the tutorial route, this one makes Instruction the current screen: with -1
        // stored, the card ends on Instruction, with 0 on Voting.
        EXPECT_EQ(controller->CurrentScreen,
                  c.instructionsShown ? MotmScreen::Instruction : MotmScreen::Voting);
        EXPECT_TRUE(Shown(voting)) << "the voting screen lies under the instructions";
    }
}

TEST_F(CanvasControllerTest, AFeedMovesToTheResultsOnlyFromTheVotingScreenWithAGameLive) {
    struct Case {
        const char* name;
        MotmScreen before;
        bool live;
        MotmScreen after;
        // toVoting is checked before any further frame runs, toResults after 0.6 s. In the first
        // row, which moves to the results, toResults reaches 3, against 1 when nothing is live.
        int toVoting, toResults;  // feeds handed on
    };
    const Case cases[] = {
        {"voting, a game live", MotmScreen::Voting, true, MotmScreen::AllResult, 0, 3},
        {"voting, nothing live", MotmScreen::Voting, false, MotmScreen::Voting, 1, 1},
        {"results", MotmScreen::AllResult, true, MotmScreen::AllResult, 0, 1},
        {"leaderboard: only stored", MotmScreen::Leaderboard, true, MotmScreen::Leaderboard, 0, 0},
        {"rewards: only stored", MotmScreen::Rewards, true, MotmScreen::Rewards, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetInt("tutorial_complete", 0);
        OpenLoaded();
        Seconds(6);
        switch (c.before) {
            case MotmScreen::Voting:
                results->CardClick.Raise("Matchday 3");
                break;
            case MotmScreen::Leaderboard:
                Tap("RANKINGButton");
                break;
            case MotmScreen::Rewards:
                Tap("PRIZESButton");
                break;
            default:
                break;
        }
        ASSERT_EQ(controller->CurrentScreen, c.before);
        results->isAtleastOneGameLive = c.live;
        int toVoting = 0, toResults = 0;
        voting->TargetDataModelReceived.Add([&](const qorvote::TargetsDataModel&) { ++toVoting; });
        results->TargetDataModelReceived.Add([&](const qorvote::TargetsDataModel&) { ++toResults; });
        qorvote::DataDispatcher::Instance()->TargetDataModelReceived.Raise(Feed());
        // What the controller hands on in that frame (the voting screen later re-applies the
        // latest feed to itself once a frame).
        EXPECT_EQ(toVoting, c.toVoting);
        const int toResultsAtOnce = toResults;
        Seconds(0.6);
        EXPECT_EQ(controller->CurrentScreen, c.after);
        EXPECT_EQ(headline->currentScreen, c.after);
        EXPECT_EQ(toResults, c.toResults) << "at once: " << toResultsAtOnce;
        // The stored feed goes to the voting screen when it is opened for a game.
        toVoting = 0;
        results->CardClick.Raise("Matchday 2");
        // Holds for the leaderboard and rewards rows too, where neither screen was given the feed:
        // the controller kept it until a game was opened.
        EXPECT_EQ(toVoting, 1);
    }
}

TEST_F(CanvasControllerTest, TabsAndBackFollowTheScreenInFront) {
    struct Case {
        const char* name;
        MotmScreen before;
        const char* control;  // under the bar
        MotmScreen after;
        int quits;
    };
    // From the three main screens the tabs lead to the other two: voting has results left and
    // leaderboard right, results has voting and leaderboard, leaderboard has voting and results.
    // Back goes from voting to results and from results out of the module.
    const Case cases[] = {
        {"voting, left", MotmScreen::Voting, "LeftTab", MotmScreen::AllResult, 0},
        {"voting, right", MotmScreen::Voting, "RightTab", MotmScreen::Leaderboard, 0},
        {"voting, back", MotmScreen::Voting, "BackButton", MotmScreen::AllResult, 0},
        {"results, left", MotmScreen::AllResult, "LeftTab", MotmScreen::Voting, 0},
        {"results, right", MotmScreen::AllResult, "RightTab", MotmScreen::Leaderboard, 0},
        {"results, back closes the module", MotmScreen::AllResult, "BackButton", MotmScreen::AllResult, 1},
        {"leaderboard, left", MotmScreen::Leaderboard, "LeftTab", MotmScreen::Voting, 0},
        {"leaderboard, right", MotmScreen::Leaderboard, "RightTab", MotmScreen::AllResult, 0},
        {"leaderboard, back does nothing", MotmScreen::Leaderboard, "BackButton", MotmScreen::Leaderboard, 0},
        {"rewards, left does nothing", MotmScreen::Rewards, "LeftTab", MotmScreen::Rewards, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetInt("tutorial_complete", 0);
        quitCalls = 0;
        OpenLoaded();
        Seconds(6);
        const char* opener = c.before == MotmScreen::Voting        ? "VOTEButton"
                             : c.before == MotmScreen::Leaderboard ? "RANKINGButton"
                             : c.before == MotmScreen::Rewards     ? "PRIZESButton"
                                                                   : "RESULTSButton";
        prefs().SetString("current_game", "Matchday 3");
        Tap(opener);
        ASSERT_EQ(controller->CurrentScreen, c.before);
        // No wait after the opener: CurrentScreen already names the new screen, so the control
        // must follow it even if the fade is still running.
        Tap(c.control);
        Seconds(0.6);
        EXPECT_EQ(controller->CurrentScreen, c.after);
        EXPECT_EQ(quitCalls, c.quits);
    }
}

// The key, unlike the BackButton, has one meaning: it closes the module even from the leaderboard,
// where the button does nothing, and from voting, where the button returns to the results.
TEST_F(CanvasControllerTest, TheBackKeyClosesTheModuleFromAnyScreen) {
    for (const char* opener : {"RESULTSButton", "VOTEButton", "RANKINGButton", "PRIZESButton"}) {
        SCOPED_TRACE(opener);
        prefs().SetString("current_game", "Matchday 3");
        quitCalls = 0;
        OpenLoaded();
        Seconds(6);
        Tap(opener);
        BackKey();
        EXPECT_EQ(quitCalls, 1);
    }
}

TEST_F(CanvasControllerTest, TheMenuItemsOpenTheSeasonVoteAndTheThirdFeature) {
    struct Case {
        int index;
        int scene;
    };
    // Index 0 opens scene 4 and 1 opens scene 5; 2 and -1 both end in scene 3, so a negative index
    // is not ignored.
    for (const Case& c : {Case{0, 4}, Case{1, 5}, Case{2, 3}, Case{-1, 3}}) {
        SCOPED_TRACE(c.index);
        OpenLoaded();
        headline->OnClickMenuItem(c.index);
        Frames(2);
        EXPECT_EQ(engine.activeSceneIndex(), c.scene);
    }
}

TEST_F(CanvasControllerTest, StartSetsTheFontTheSharingKeyAndForwardsTheDataRecords) {
    struct Case {
        std::optional<int> before;
        int after;
    };
    for (const Case& c : {Case{std::nullopt, 1}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.before ? std::to_string(*c.before) : "missing");
        if (c.before)
            prefs().SetInt("share_data", *c.before);
        else
            prefs().DeleteKey("share_data");
        Open();
        // The fallback of -7 is none of the expected values, so a key that was left unwritten
        // cannot pass.
        EXPECT_EQ(prefs().GetInt("share_data", -7), c.after) << "a no once given is kept";
    }

    for (engine::Text* label : controller->GetComponentsInChildren<engine::Text>())
        EXPECT_EQ(label->font, qorvote::scenes::kMatchVoteFont) << label->gameObject().name;

    auto* dispatcher = qorvote::DataDispatcher::Instance();
    int users = 0, players = 0;
    leaderboard->UserDataReceived.Add([&](const qorvote::LeaderboardModel&) { ++users; });
    leaderboard->PlayerDataReceived.Add(
        [&](const std::vector<qorvote::LeaderboardPlayerDetails>&) { ++players; });
    dispatcher->LeaderBoardModelReceived.Raise({});
    dispatcher->LeaderBoardPlayersReceived.Raise({});
    EXPECT_EQ(users, 1);
    EXPECT_EQ(players, 1);

    // The score sits in the first user of the first entry, so both lists need one element before
    // it can be set.
    qorvote::UserModel score;
    score.scores.resize(1);
    score.scores[0].users.resize(1);
    score.scores[0].users[0].score.score = 42;
    dispatcher->UserModelReceived.Raise(score);
    EXPECT_EQ(headline->score->text(), "42");

    int histories = 0;
    voting->UserHistoryModelReceived.Add([&](const qorvote::UserHistory::UserHistoryModel&) { ++histories; });
    dispatcher->UserHistoryModelReceived.Raise({});
    EXPECT_EQ(histories, 1);
}

TEST_F(CanvasControllerTest, TheRewardsFollowTheResultsLiveFlagEachPhysicsStep) {
    OpenLoaded();
    EXPECT_FALSE(rewards->ShowPrizes);
    results->isAtleastOneGameLive = true;
    // Gives the controller a physics step in which to carry the flag from the results to the
    // rewards. RewardsTest sets ShowPrizes by hand; this is the link that feeds it in the scene.
    Seconds(0.05);
    EXPECT_TRUE(rewards->ShowPrizes);
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// On every screen the controller shows, a tap on a button of a hidden panel reaches something
// visible (or nothing).
TEST_F(CanvasControllerTest, NoHiddenPanelTakesATouch) {
    prefs().SetString("current_game", "Matchday 3");
    OpenLoaded();
    Seconds(6);
    for (const char* opener :
         {"RESULTSButton", "VOTEButton", "RANKINGButton", "PRIZESButton", "MenuButton"}) {
        SCOPED_TRACE(opener);
        Tap(opener);
        Seconds(0.6);
        int hidden = 0;
        for (auto* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            const auto& go = button->gameObject();
            if (engine::CanvasGroup::EffectiveAlpha(go) > 0) continue;
            ++hidden;
            engine::GameObject* hit = events.Raycast(go.transform().WorldRect().center());
            // Passes when nothing is hit or when something visible is; only a hit that is itself
            // hidden fails.
            EXPECT_FALSE(hit && engine::CanvasGroup::EffectiveAlpha(*hit) == 0)
                << go.name << ": the tap reaches the hidden " << hit->name;
        }
        // Without this the loop would pass on a screen where no button was hidden and nothing was
        // tested.
        EXPECT_GT(hidden, 0);
    }
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

TEST_F(CanvasControllerTest, TheDispatcherOpensTheMatchVoteForSceneIdOne) {
    engine::SceneRegistry scenes;
    qorvote::scenes::AddScenes(scenes);
    engine.SetScenes(std::move(scenes));
    // Stored before the dispatcher starts, since the dispatcher's choice of scene rests on it.
    prefs().SetInt("scene_id", 1);
    engine.StartScene(qorvote::SceneIndex::Dispatcher);
    ASSERT_TRUE(FramesUntil([&] { return engine.activeSceneIndex() == qorvote::SceneIndex::MatchVote; }));
    // This test starts the engine itself instead of calling Open, so the controller has to be
    // looked up here before it is used.
    controller = engine::GameObject::FindObjectOfType<qorvote::CanvasController>();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(FramesUntil([&] { return controller->loadingDone(); }));
    EXPECT_EQ(controller->CurrentScreen, MotmScreen::AllResult);
    // Shows that the cover lifted because the pictures came, not because time ran out.
    EXPECT_FALSE(log.Contains("Unable to download all images"));
}

}  // namespace
}  // namespace shelltest
