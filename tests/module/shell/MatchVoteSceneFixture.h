#pragma once
// The real match-vote scene (build index 3) against the development server over verified TLS,
// as game server and every content host. The test writes the configuration and the pictures it
// names; the season-vote and third-feature scenes are empty stand-ins.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/formats/Image.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "module/common/PrefKeys.h"
#include "module/data/DataDispatcher.h"
#include "module/leaderboard/LeaderboardScreen.h"
#include "module/results/AllResultScreen.h"
#include "module/results/RewardsScreen.h"
#include "module/shell/CanvasController.h"
#include "module/shell/HeadlineArea.h"
#include "module/shell/InstructionScreen.h"
#include "module/shell/OnboardingScreen.h"
#include "module/voting/VotingScreen.h"
#include "scenes/Layout.h"
#include "scenes/match/MatchVoteScene.h"
#include "tests/module/ModuleFixture.h"

namespace shelltest {

using qorvote::MotmScreen;

inline std::string Png() {
    engine::image::Image img;
    img.width = img.height = 4;
    img.rgba.assign(4 * 4 * 4, 180);
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

struct ConfigOptions {
    bool instructionsActive = true;
    int totalNumberOfImages = 7;  // what the scene asks for: 3 sponsors, 2 bar pictures, 2 image sets
    bool leaderboardEndpoint = false;  // the server's overall board as "leaderboardData"
};

// The picture folders of the test configuration; each holds a file per screen shape.
inline const char* const kImageSets[] = {"background",      "splash_en",       "splash_es",
                                         "splash_ca",       "splash_eu",       "instructions_en",
                                         "instructions_es", "instructions_ca", "instructions_eu"};
inline const char* const kShapeFiles[] = {"iphonex.png", "iphone6p7p.png", "iphone67.png", "iphone5.png",
                                          "iphone4.png", "ipad.png",       "android.png"};
inline const char* const kSinglePictures[] = {"sponsor.png", "sponsor_instructions.png", "sponsorbar.png",
                                              "sponsorbar_logo.png"};
inline constexpr float kBarHeightOnTallScreens = 913;

inline std::string ConfigText(const ConfigOptions& o) {
    auto set = [](const std::string& name, bool active = true) {
        return "\"" + name + "\":{\"isActive\":" + (active ? "true" : "false") +
               ",\"parentUrl\":\"{{base}}/qor/test/" + name + "/\"}";
    };
    std::string sets;
    for (const char* s : kImageSets) sets += set(s) + ",";
    return R"({"global":{"useCache":false,"crc":"t"},"motm":{"totalNumberOfImages":)" +
           std::to_string(o.totalNumberOfImages) +
           R"(,"sponsorImage":"{{base}}/qor/test/sponsor.png",
           "sponsorImageInstructions":"{{base}}/qor/test/sponsor_instructions.png",)" +
           sets + set("instructions", o.instructionsActive) + R"(,
           "headlineArea":{"sponsorbar":"{{base}}/qor/test/sponsorbar.png",
                           "sponsorbarLogo":"{{base}}/qor/test/sponsorbar_logo.png","positionY":)" +
           std::to_string(kBarHeightOnTallScreens) + R"(},
           "endpoints":{"mainData":"{{base}}/qor/test/feed.json")" +
           (o.leaderboardEndpoint ? R"(,"leaderboardData":"{{base}}/argame2/scores/leaderboard/Overall")" : "") +
           R"(}}})";
}

// A feed of two games (times do not matter to the shell).
inline qorvote::TargetsDataModel Feed() {
    qorvote::TargetsDataModel feed;
    feed.targets.resize(2);
    feed.targets[0].targetName = "Matchday 2";
    feed.targets[1].targetName = "Matchday 3";
    return feed;
}

class MatchVoteTest : public qvtest::ModuleTest {
protected:
    MatchVoteTest() : ModuleTest({.tls = true, .everyHost = true}) {
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        qorvote::DataDispatcher::CurrentlyDownloading.clear();
        engine::SceneRegistry scenes;
        qorvote::scenes::AddMatchVoteScene(scenes);
        for (int i : {qorvote::SceneIndex::SeasonVote, qorvote::SceneIndex::ThirdFeature})
            scenes.Add(i, "feature" + std::to_string(i), [] {});
        engine.SetScenes(std::move(scenes));
        AnswerHostQuit();
        WriteConfig({});
        WriteContent("qor/test/feed.json", R"({"targets":[]})");
        for (const char* s : kImageSets)
            for (const char* f : kShapeFiles) WriteContent(std::string("qor/test/") + s + "/" + f, Png());
        for (const char* p : kSinglePictures) WriteContent(std::string("qor/test/") + p, Png());
    }

    void WriteConfig(const ConfigOptions& o) { WriteContent(qvtest::kConfigPath, ConfigText(o)); }

    // Opens the scene on a screen of that size; the first frame runs every start.
    void Open(int width = 1080, int height = 1920) {
        engine.SetScreenSize(width, height);
        engine.StartScene(qorvote::SceneIndex::MatchVote);
        controller = engine::GameObject::FindObjectOfType<qorvote::CanvasController>();
        ASSERT_TRUE(controller);
        headline = controller->headlineArea.get();
        results = controller->allresultScreen.get();
        voting = controller->votingScreen.get();
        leaderboard = controller->leaderboardScreen.get();
        rewards = controller->rewardsScreen.get();
        instructions = controller->instructionScreen.get();
        onboarding = controller->onboardingScreen.get();
        Frames(1);
    }
    // Opens the scene and waits until the cover has lifted and the first screen is chosen.
    void OpenLoaded(int width = 1080, int height = 1920) {
        Open(width, height);
        ASSERT_TRUE(FramesUntil([&] { return controller->loadingDone(); })) << "the cover never lifted";
    }
    void Seconds(double s) { runner.RunFor(s); }

    static float Alpha(const qorvote::GameScreen* s) { return s->canvasGroup()->alpha(); }
    static bool Input(const qorvote::GameScreen* s) {
        return s->canvasGroup()->interactable() && s->canvasGroup()->blocksRaycasts();
    }
    // Shown: alpha 1 with input on; hidden: alpha 0 with input off (after the fades).
    static bool Shown(const qorvote::GameScreen* s) { return Alpha(s) == 1.0f && Input(s); }
    static bool Hidden(const qorvote::GameScreen* s) { return Alpha(s) == 0.0f && !Input(s); }

    // A tap at the centre of the object's rectangle.
    void Tap(const engine::GameObject& go) {
        const auto& t = go.transform();
        const engine::Vec3 c = t.TransformPoint(engine::Vec3{t.rect().center().x, t.rect().center().y, 0});
        input.QueuePointerDown({c.x, c.y});
        input.QueuePointerUp({c.x, c.y});
        Frames(1);
    }
    void Tap(const std::string& pathUnderBar) {
        Tap(qorvote::scenes::Get(headline->gameObject(), pathUnderBar));
    }
    void BackKey() {
        input.QueueKeyDown("Escape");
        Frames(1);
        input.QueueKeyUp("Escape");
        Frames(1);
    }

    engine::InputSystem input{engine};
    engine::EventSystem events{engine, input};
    qorvote::CanvasController* controller = nullptr;
    qorvote::HeadlineArea* headline = nullptr;
    qorvote::AllResultScreen* results = nullptr;
    qorvote::VotingScreen* voting = nullptr;
    qorvote::LeaderboardScreen* leaderboard = nullptr;
    qorvote::RewardsScreen* rewards = nullptr;
    qorvote::InstructionScreen* instructions = nullptr;
    qorvote::OnboardingScreen* onboarding = nullptr;
};

}  // namespace shelltest
