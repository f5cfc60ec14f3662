// The season-vote scene (build index 4) as the scene builds it, against the development server:
// the cover lifted by the pictures or by the time-out, the 2-second poll, the menu and the back key.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/formats/Image.h"
#include "engine/systems/UiSystems.h"
#include "module/common/PrefKeys.h"
#include "module/data/DataDispatcher.h"
#include "module/shell/CanvasControllerPots.h"
#include "scenes/season/SeasonVoteScene.h"
#include "tests/module/ModuleFixture.h"

namespace {

std::string Png() {
    engine::image::Image img;
    img.width = img.height = 4;
    img.rgba.assign(4 * 4 * 4, 200);
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

constexpr const char* kBgPath = "/zq/shared/bmb/unity_sponsor_PoTS.png";
constexpr const char* kInstructionsPath = "/zq/shared/bmb/unity_instructions_PoTS.png";
constexpr const char* kSeasonFeedPath = "/argame2/bramblers/questions";

class SeasonVoteSceneTest : public qvtest::ModuleTest {
protected:
    SeasonVoteSceneTest() : ModuleTest({.tls = true, .everyHost = true}) {
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        qorvote::DataDispatcher::CurrentlyDownloading.clear();
        engine.SetScreenSize(1080, 1920);
        engine::SceneRegistry scenes;
        qorvote::scenes::AddSeasonVoteScene(scenes);
        for (int i : {3, 5}) scenes.Add(i, "feature" + std::to_string(i), [] {});
        engine.SetScenes(std::move(scenes));
        std::string config = qvtest::SampleContent(qvtest::kConfigPath);
        WriteContent(qvtest::kConfigPath, config);
        WriteContent(std::string(kBgPath).substr(1), Png());
        WriteContent(std::string(kInstructionsPath).substr(1), Png());
    }
    void Open() {
        engine.StartScene(qorvote::SceneIndex::SeasonVote);
        controller = engine::GameObject::FindObjectOfType<qorvote::CanvasControllerPots>();
        ASSERT_TRUE(controller);
        Frames(1);
    }
    // Virtual time runs on whatever the network does (downloads may stay on the wire).
    void SecondsWhileInFlight(double s) {
        const long long end = engine.frameCount() + static_cast<long long>(s * 60 + 0.5);
        FramesWhileInFlightUntil([&] { return engine.frameCount() >= end; }, 30);
    }
    bool InstructionsShown() const { return controller->instructionScreen->canvasGroup()->blocksRaycasts(); }

    engine::UiSystems ui{engine, false};
    qorvote::CanvasControllerPots* controller = nullptr;
};

TEST_F(SeasonVoteSceneTest, PicturesLiftTheCoverAndShowTheInstructionsOverTheWheel) {
    Open();
    ASSERT_TRUE(FramesUntil([&] { return controller->bg->texture != nullptr; }));
    EXPECT_EQ(prefs().GetInt("tutorial_complete", 9), 0);  // -1 at start, 0 once shown
    EXPECT_TRUE(InstructionsShown());
    EXPECT_EQ(controller->CurrentScreen, qorvote::PotsScreen::Voting);
    Frames(80);
    EXPECT_FLOAT_EQ(controller->loading->alpha(), 0);
    EXPECT_FALSE(controller->loading->blocksRaycasts());
    Frames(5 * 60);
    EXPECT_FALSE(log.Contains("Unable to download bg image"));
}

TEST_F(SeasonVoteSceneTest, PicturesAtFourPointNineSecondsAndTheTimeOutBothPass) {
    server->SetFault(kBgPath, {.kind = devserver::Fault::Kind::Status, .status = 404});
    Open();
    Frames(int(4.9 * 60) - 1);
    EXPECT_FALSE(InstructionsShown());
    std::array<engine::TexturePtr, 2> pictures{engine::Texture::Create(2, 2), engine::Texture::Create(2, 2)};
    qorvote::DataDispatcher::Instance()->BgDownloaded.Raise(pictures);
    EXPECT_TRUE(InstructionsShown());
    Frames(12);  // past 5 seconds: the cover is still fading
    EXPECT_EQ(log.Count("Unable to download bg image"), 1);
    Frames(60);
    EXPECT_FALSE(InstructionsShown());  // the time-out's own pass hid them: the tutorial was done
    EXPECT_EQ(controller->bg->texture, pictures[0]);
    Frames(120);
    EXPECT_FLOAT_EQ(controller->loading->alpha(), 0);
    EXPECT_EQ(log.Count("Unable to download bg image"), 1);
}

TEST_F(SeasonVoteSceneTest, ASlowFeedNeverArrivesWhileEachPollCancelsTheLast) {
    server->SetFault(kSeasonFeedPath, {.kind = devserver::Fault::Kind::Delay, .delay = std::chrono::milliseconds(3000)});
    int feeds = 0;
    Open();
    qorvote::DataDispatcher::Instance()->PotsDataModelReceived.Add([&](const qorvote::TargetsDataModel&) { ++feeds; });
    SecondsWhileInFlight(7.5);
    EXPECT_GE(server->RequestCount(kSeasonFeedPath), 3);
    EXPECT_EQ(feeds, 0);
    server->ClearFaults();
    ASSERT_TRUE(FramesUntil([&] { return feeds > 0; }));
    EXPECT_FALSE(controller->votingScreen->PlayerCardData.empty());
}

TEST_F(SeasonVoteSceneTest, MenuItemZeroOpensTheMatchVoteOnItsResults) {
    Open();
    prefs().SetInt("game_mode", 0);
    controller->headlineArea->OnClickMenuItem(0);
    Frames(1);
    EXPECT_EQ(prefs().GetInt("game_mode", -1), 1);
    EXPECT_EQ(engine.activeSceneIndex(), qorvote::SceneIndex::MatchVote);
}

class SeasonVoteBackTest : public SeasonVoteSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SeasonVoteBackTest, EndsTheApplication) {
    Open();
    if (GetParam()) {
        ui.input.QueueKeyDown("Escape");
        Frames(1);
        ui.input.QueueKeyUp("Escape");
    } else {
        controller->headlineArea->OnClickMainBack();
        EXPECT_TRUE(log.Contains("Main Back Click"));
    }
    Frames(1);
    EXPECT_TRUE(engine.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(KeyOrButton, SeasonVoteBackTest, ::testing::Bool());

}  // namespace
