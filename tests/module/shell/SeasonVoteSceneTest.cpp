// The season-vote scene (build index 4) as the scene builds it, against the development server:
// the cover and the two pictures against the loading time-out, the feed poll, leaving the
// instructions, the menu and back.
#include "MatchVoteSceneFixture.h"
#include "engine/systems/UiSystems.h"
#include "module/data/DataFetcher.h"
#include "module/shell/CanvasControllerPots.h"
#include "module/shell/HeadlineAreaPots.h"
#include "module/voting/VotingScreenPots.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"
#include "scenes/season/SeasonVoteScene.h"
#include "tests/support/WheelTurns.h"

namespace {

using qorvote::PotsScreen;
namespace SceneIndex = qorvote::SceneIndex;

constexpr const char* kFeedPath = "/argame2/bramblers/questions";
const std::string kBgPath = "zq/shared/bmb/unity_sponsor_PoTS.png";
const std::string kInstructionsPath = "zq/shared/bmb/unity_instructions_PoTS.png";
constexpr const char* kNoPictures = "Unable to download bg image";

class SeasonVoteSceneTest : public qvtest::ModuleTest {
protected:
    SeasonVoteSceneTest() : ModuleTest({.tls = true, .everyHost = true}) {
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        qorvote::DataDispatcher::CurrentlyDownloading.clear();
        engine::SceneRegistry scenes;
        qorvote::scenes::AddSeasonVoteScene(scenes);
        for (int i : {SceneIndex::MatchVote, SceneIndex::ThirdFeature})
            scenes.Add(i, "feature" + std::to_string(i), [] {});
        engine.SetScenes(std::move(scenes));
        engine.SetScreenSize(1080, 1920);
        AnswerHostQuit();
        WriteContent(qvtest::kConfigPath, qvtest::SampleContent(qvtest::kConfigPath));
        WriteContent(kBgPath, shelltest::Png());
        WriteContent(kInstructionsPath, shelltest::Png());
    }

    // Opens the scene; its first frame runs every start.
    void Open() {
        engine.StartScene(SceneIndex::SeasonVote);
        opened = engine.time();
        controller = engine::GameObject::FindObjectOfType<qorvote::CanvasControllerPots>();
        ASSERT_TRUE(controller);
        voting = controller->votingScreen.get();
        instructions = controller->instructionScreen.get();
        headline = controller->headlineArea.get();
        auto* fetcher = qorvote::DataFetcher::Instance();
        ASSERT_TRUE(fetcher);
        fetcher->StartPots.Add([this] { ++polls; });
        qorvote::DataDispatcher::Instance()->PotsDataModelReceived.Add([this](const auto&) { ++feeds; });
        Frames(1);
    }
    double SinceOpen() const { return engine.time() - opened; }
    // On the virtual clock, whatever is on the wire, up to `t` seconds after the scene opened.
    void RunUntil(double t) { runner.RunFor(t - SinceOpen()); }
    // Opens the scene and waits for the pictures, the cover's fade and the first feed.
    void OpenLoaded() {
        Open();
        ASSERT_TRUE(FramesUntil([&] { return CoverAlpha() == 0 && feeds > 0; })) << "the scene never loaded";
    }

    float CoverAlpha() const { return controller->loading->alpha(); }
    // Shown: alpha 1 with input on; hidden: alpha 0 with input off (after the fades).
    static bool Shown(const qorvote::GameScreen* s) {
        const auto& g = *s->canvasGroup();
        return g.alpha() == 1.0f && g.interactable() && g.blocksRaycasts();
    }
    static bool Hidden(const qorvote::GameScreen* s) {
        const auto& g = *s->canvasGroup();
        return g.alpha() == 0.0f && !g.interactable() && !g.blocksRaycasts();
    }

    // A tap at the centre of the object at `path` under the canvas.
    void Tap(const std::string& path) {
        const auto& t = qorvote::scenes::Get(controller->gameObject(), path).transform();
        const engine::Vec3 c = t.TransformPoint(engine::Vec3{t.rect().center().x, t.rect().center().y, 0});
        ui.input.QueuePointerDown({c.x, c.y});
        ui.input.QueuePointerUp({c.x, c.y});
        Frames(1);
    }
    void BackKey() {
        ui.input.QueueKeyDown("Escape");
        Frames(1);
        ui.input.QueueKeyUp("Escape");
        Frames(1);
    }

    std::string NameUnderMarker() const {
        const engine::Vec3 m = qorvote::PlayerHighlightCard::Instance()->transform().position();
        float best = 1e30f;
        std::string name;
        for (const auto& card : voting->CarouselCards) {
            const engine::Vec3 p = card->transform().position();
            const float d = (p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y);
            if (d < best) {
                best = d;
                name = card->CurrentDataModel ? card->CurrentDataModel->Name : "(none)";
            }
        }
        return name;
    }
    // The wheel turned by one drag (a finger moving down turns it counter-clockwise); at each rest
    // position it passes, the player of the card nearest the marker.
    std::vector<std::pair<int, std::string>> TurnWheel(const std::vector<float>& moves) {
        auto* wheel = qorvote::Carousel::Instance();
        engine::Vec2 at{300, 1400};
        ui.input.QueuePointerDown(at);
        Frames(1);
        auto seen = testsupport::TurnAndRead(
            moves,
            [&](float degrees) {
                at += engine::Vec2{0, -degrees * 10};
                ui.input.QueuePointerMove(at);
                Frames(1);
            },
            [&] { return wheel->CurrentRotation(); }, [&] { return NameUnderMarker(); });
        ui.input.QueuePointerUp(at);
        runner.RunFor(1.5);
        return seen;
    }

    engine::UiSystems ui{engine, false};
    double opened = 0;
    int polls = 0, feeds = 0;
    qorvote::CanvasControllerPots* controller = nullptr;
    qorvote::VotingScreenPots* voting = nullptr;
    qorvote::InstructionScreen* instructions = nullptr;
    qorvote::HeadlineAreaPots* headline = nullptr;
};

TEST_F(SeasonVoteSceneTest, PicturesLiftTheCoverOverTheInstructionsAndLeavingThemOpensTheSeasonGame) {
    prefs().SetInt("tutorial_complete", 0);
    engine.StartScene(SceneIndex::SeasonVote);
    EXPECT_EQ(prefs().GetInt("tutorial_complete", 7), -1);  // the instructions show at every opening

    OpenLoaded();
    EXPECT_TRUE(controller->bg->texture);
    EXPECT_TRUE(controller->instructions->texture);
    EXPECT_EQ(controller->currentScreen(), PotsScreen::Voting);
    EXPECT_TRUE(Shown(instructions));  // over the voting screen
    EXPECT_EQ(prefs().GetInt("tutorial_complete", 7), 0);
    EXPECT_FALSE(controller->loading->blocksRaycasts());

    RunUntil(5.5);
    EXPECT_FALSE(log.Contains(kNoPictures));
    EXPECT_TRUE(Shown(instructions));

    Tap("InstructionScreen/ExitButton");
    RunUntil(6.5);
    EXPECT_TRUE(Hidden(instructions));
    EXPECT_EQ(voting->gameID, "Player of the Season");
    EXPECT_EQ(voting->targetName, "Player of the Season 2024-25");
    EXPECT_GT(voting->PlayerCardData.size(), 12u);  // the sample season fills the whole wheel
}

// Pictures that come just before the time-out, and pictures that never come.
TEST_F(SeasonVoteSceneTest, TheLoadingTimeOutLiftsACoverStillUp) {
    struct Case {
        const char* what;
        bool picturesAt4_9;
        bool instructionsAfter;  // the time-out's own pass hides them once the tutorial was shown
    };
    for (const Case& c : {Case{"pictures at 4.9 s", true, false}, Case{"no pictures", false, true}}) {
        SCOPED_TRACE(c.what);
        log.Clear();
        server->SetFault("/" + kBgPath, {.kind = devserver::Fault::Kind::Status, .status = 404, .times = 1});
        Open();
        ASSERT_TRUE(FramesUntil([&] { return server->RequestCount("/" + kBgPath) > 0 && engine::Device::Http().InFlight() == 0; }));
        RunUntil(4.9);
        EXPECT_EQ(CoverAlpha(), 1.0f);
        EXPECT_TRUE(Hidden(instructions));
        if (c.picturesAt4_9) {
            const int before = polls;
            qorvote::DataDispatcher::Instance()->BgDownloaded.Raise(
                {engine::Texture::Create(2, 2, "bg"), engine::Texture::Create(2, 2, "instructions")});
            EXPECT_EQ(polls, before + 1);
            EXPECT_EQ(prefs().GetInt("tutorial_complete", 7), 0);
            Frames(1);
            EXPECT_GT(instructions->canvasGroup()->alpha(), 0.0f);
        }
        RunUntil(5.0 + 0.05);
        EXPECT_EQ(log.Count(kNoPictures), 1);
        RunUntil(7);
        EXPECT_EQ(CoverAlpha(), 0.0f);
        EXPECT_EQ(log.Count(kNoPictures), 1);
        EXPECT_EQ(Shown(instructions), c.instructionsAfter);
        EXPECT_EQ(Hidden(instructions), !c.instructionsAfter);
        EXPECT_EQ(controller->currentScreen(), PotsScreen::Voting);
        EXPECT_EQ(bool(controller->bg->texture), c.picturesAt4_9);
    }
}

TEST_F(SeasonVoteSceneTest, AFeedSlowerThanThePollNeverArrivesAndEachPollReplacesTheLast) {
    server->SetFault(kFeedPath, {.kind = devserver::Fault::Kind::Delay, .delay = std::chrono::milliseconds(3000)});
    Open();
    ASSERT_TRUE(FramesWhileInFlightUntil([&] { return SinceOpen() >= 9.5; }));
    EXPECT_EQ(feeds, 0);
    EXPECT_GE(polls, 5);  // at 1, 3, 5, 7 and 9 s, the pictures' and the time-out's besides
    EXPECT_GE(server->RequestCount(kFeedPath), polls - 1);  // each poll asked anew
    EXPECT_LE(engine::Device::Http().InFlight(), 2);      // the last poll (and at most a picture)

    // An answer within the poll's period is taken.
    server->ClearFault(kFeedPath);
    ASSERT_TRUE(FramesUntil([&] { return feeds > 0; }));
    EXPECT_EQ(voting->targetName, "Player of the Season 2024-25");
}

TEST_F(SeasonVoteSceneTest, TheMenuOpensTheMatchVoteOnItsResultsOrTheThirdFeature) {
    struct Case {
        const char* item;
        int scene;
        int gameMode;
    };
    for (const Case& c : {Case{"MatchVoteItem", SceneIndex::MatchVote, 1}, Case{"ThirdFeatureItem", SceneIndex::ThirdFeature, 0}}) {
        SCOPED_TRACE(c.item);
        prefs().SetInt("game_mode", 0);
        OpenLoaded();
        Tap("HeadlineAreaPots/MenuButton");
        RunUntil(engine.time() - opened + 0.3);
        EXPECT_TRUE(headline->isMenuOpen);
        Tap(std::string("HeadlineAreaPots/MenuView/") + c.item);
        Frames(2);
        EXPECT_EQ(engine.activeSceneIndex(), c.scene);
        EXPECT_EQ(prefs().GetInt("game_mode", 7), c.gameMode);
    }
}

TEST_F(SeasonVoteSceneTest, TheMenuClosesByItselfThreeSecondsAfterOpening) {
    OpenLoaded();
    EXPECT_FALSE(headline->isMenuOpen);
    Tap("HeadlineAreaPots/MenuButton");
    const double at = SinceOpen();
    RunUntil(at + 2.9);
    EXPECT_TRUE(headline->isMenuOpen);
    EXPECT_TRUE(headline->menuView->interactable());
    RunUntil(at + 3.4);
    EXPECT_FALSE(headline->isMenuOpen);
    EXPECT_EQ(headline->menuView->alpha(), 0.0f);
    EXPECT_FALSE(headline->menuView->blocksRaycasts());
}

struct BackCase {
    const char* what;
    bool leaveInstructions;
    bool key;
};

class SeasonVoteBackTest : public SeasonVoteSceneTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SeasonVoteBackTest, EndsTheApplication) {
    const BackCase& c = GetParam();
    OpenLoaded();
    if (c.leaveInstructions) Tap("InstructionScreen/ExitButton");
    ASSERT_FALSE(engine.quitRequested());
    if (c.key)
        BackKey();
    else
        Tap("HeadlineAreaPots/BackButton");
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(quitCalls, 0);  // not the host's close call
    EXPECT_EQ(log.Contains("Main Back Click"), !c.key);
}

INSTANTIATE_TEST_SUITE_P(FromEveryScreen, SeasonVoteBackTest,
                         ::testing::Values(BackCase{"KeyOverTheInstructions", false, true},
                                           BackCase{"KeyOnTheWheel", true, true},
                                           BackCase{"ControlOnTheWheel", true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

namespace {

// Whether the user leaves the instructions or the loading time-out takes them away (pictures just
// before it), the season wheel is the same: every player under the marker in feed order, a full
// round each way.
TEST_F(SeasonVoteSceneTest, TheWheelIsTheSameWhicheverWayTheInstructionsWent) {
    std::vector<std::vector<std::string>> wheels;
    for (bool latePictures : {false, true}) {
        SCOPED_TRACE(latePictures ? "pictures at 4.9 s, the time-out hides the instructions" : "the user leaves the instructions");
        prefs().SetInt("tutorial_complete", 0);
        if (latePictures) {
            server->SetFault("/" + kBgPath, {.kind = devserver::Fault::Kind::Status, .status = 404, .times = 1});
            Open();
            ASSERT_TRUE(FramesUntil([&] { return server->RequestCount("/" + kBgPath) > 0 && engine::Device::Http().InFlight() == 0; }));
            RunUntil(4.9);
            qorvote::DataDispatcher::Instance()->BgDownloaded.Raise(
                {engine::Texture::Create(2, 2, "bg"), engine::Texture::Create(2, 2, "instructions")});
            RunUntil(7);
            ASSERT_TRUE(Hidden(instructions));
        } else {
            OpenLoaded();
            RunUntil(5.5);
            Tap("InstructionScreen/ExitButton");
            RunUntil(7);
        }
        ASSERT_TRUE(FramesUntil([&] { return feeds > 0 && voting->PlayerCardData.size() > 12; }));
        runner.RunFor(1);
        std::vector<std::string> cards;
        for (const auto& card : voting->CarouselCards) cards.push_back(card->CurrentDataModel ? card->CurrentDataModel->Name : "");
        wheels.push_back(cards);
        const int players = static_cast<int>(voting->PlayerCardData.size());
        std::vector<std::string> names;
        for (const auto& m : voting->PlayerCardData) names.push_back(m->Name);
        // Player 0 under the marker at first; each turn goes on from where the last one stopped.
        int first = 0;
        for (auto way : {testsupport::Turn::CounterClockwise, testsupport::Turn::Clockwise}) {
            const auto seen = TurnWheel(testsupport::Moves(way, 30.0f * (players + 1), false));
            ASSERT_GE(seen.size(), size_t(players + 1));
            for (const auto& [rest, shown] : seen)
                ASSERT_EQ(shown, names[(((first + rest) % players) + players) % players]) << "at rest " << rest;
            first = static_cast<int>(std::find(names.begin(), names.end(), NameUnderMarker()) - names.begin());
        }
    }
    EXPECT_EQ(wheels[0], wheels[1]);
}

}  // namespace
