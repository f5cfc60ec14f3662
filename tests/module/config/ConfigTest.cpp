// The scene's Config holder and the parse-and-announce step.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"

namespace {

using qorvote::Config;
namespace ConfigDocument = qorvote::ConfigDocument;

// Runs a bare engine with two scenes, each holding two Config components, so tests can see which
// holder becomes the instance.
class ConfigHolderTest : public ::testing::Test {
protected:
    // The runner takes the engine and the clock, which are declared before it and so already exist
    // at this point.
    ConfigHolderTest() : runner(engine, clock) {
        engine::SetLogToStderr(false);
        engine::SceneRegistry scenes;
        // Both scenes use the same builder, so entries 0 and 1 of the list come from scene 0, and
        // entries 2 and 3 from scene 1.
        for (int i = 0; i < 2; ++i)
            scenes.Add(i, "scene" + std::to_string(i), [this] {
                auto& go = engine::GameObject::Create("Config");
                holders.push_back(&go.AddComponent<Config>());
                auto& second = engine::GameObject::Create("SecondConfig");
                holders.push_back(&second.AddComponent<Config>());
            });
        engine.SetScenes(std::move(scenes));
        engine.StartScene(0);
    }
    // Standard error logging is a process-wide switch, so it is turned on again for the tests that
    // follow.
    ~ConfigHolderTest() override { engine::SetLogToStderr(true); }

    // Keeps raw pointers in creation order and does not own the holders. After a scene change the
    // entries of the old scene may be compared but not followed.
    std::vector<Config*> holders;
    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner;
    engine::LogCapture log;
};

TEST_F(ConfigHolderTest, FirstHolderOfTheSceneTakesTheInstanceAndTheNextSceneReplacesIt) {
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(Config::Instance(), holders[0]);
    engine.LoadScene(1);
    // The frame lets the scene change finish before the new holders are counted.
    runner.Frame();
    ASSERT_EQ(holders.size(), 4u);
    EXPECT_EQ(Config::Instance(), holders[2]);  // the destroyed holder counted as none
    EXPECT_FALSE(holders[2]->ConfigModel.has_value());
}

TEST_F(ConfigHolderTest, ParseAndAnnounceStoresTheDocumentAndRaisesEveryTime) {
    int raised = 0;
    Config::Instance()->ConfigReady.Add([&] { ++raised; });
    EXPECT_TRUE(ConfigDocument::ParseAndAnnounce(R"({"motm":{"endpoints":{"mainData":"https://one"}}})"));
    EXPECT_EQ(raised, 1);
    ASSERT_TRUE(Config::Instance()->ConfigModel.has_value());
    EXPECT_EQ(Config::Instance()->ConfigModel->motm.endpoints.mainData, "https://one");

    // A second document replaces the first completely and raises again.
    EXPECT_TRUE(ConfigDocument::ParseAndAnnounce(R"({"global":{"crc":"b"}})"));
    // The count goes from 1 to 2: the event is raised for each document, not just the first.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(Config::Instance()->ConfigModel->global.crc, "b");
    // The address from the first document is gone, so documents are replaced and not merged.
    EXPECT_EQ(Config::Instance()->ConfigModel->motm.endpoints.mainData, "");
    EXPECT_FALSE(log.ContainsSubstring("Model is null"));
    EXPECT_FALSE(holders[1]->ConfigModel.has_value());  // the second holder stays inert
}

TEST_F(ConfigHolderTest, EmptyBodyLogsModelIsNullStoresNothingAndStillRaises) {
    int raised = 0;
    ConfigDocument::ParseAndAnnounce(R"({"global":{"crc":"a"}})");
    // Subscribes after the first document, so the count covers the empty body alone.
    Config::Instance()->ConfigReady.Add([&] { ++raised; });
    // True although nothing was stored: an empty body is still announced, and the earlier document
    // is dropped.
    EXPECT_TRUE(ConfigDocument::ParseAndAnnounce(""));
    EXPECT_TRUE(log.Contains("Model is null"));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(Config::Instance()->ConfigModel.has_value());
    EXPECT_EQ(Config::Instance()->Model().global.crc, "");  // readers see an all-empty document
}

TEST_F(ConfigHolderTest, BodyThatIsNotJsonKeepsTheEarlierDocumentAndRaisesNothing) {
    int raised = 0;
    ConfigDocument::ParseAndAnnounce(R"({"global":{"crc":"kept"}})");
    Config::Instance()->ConfigReady.Add([&] { ++raised; });
    // An error page, a cut-off object and a list: the last is well-formed JSON, but its top level
    // is not an object.
    for (const char* body : {"<html>Bad gateway</html>", "{\"global\":", "[]"}) {
        EXPECT_FALSE(ConfigDocument::ParseAndAnnounce(body)) << body;
    }
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Config::Instance()->ConfigModel->global.crc, "kept");
    EXPECT_FALSE(log.Contains("Model is null"));
}

TEST_F(ConfigHolderTest, WithoutListenersOrWithoutAHolderNothingBreaks) {
    EXPECT_TRUE(ConfigDocument::ParseAndAnnounce("{}"));  // no listener: nothing to raise
    // Both holders must go, and a frame must run, before the instance is null. The next parse then
    // returns false even for a valid document, as there is nowhere to store it.
    for (auto* h : holders) engine::Destroy(h->gameObject());
    runner.Frame();
    ASSERT_EQ(Config::Instance(), nullptr);
    EXPECT_FALSE(ConfigDocument::ParseAndAnnounce(R"({"global":{}})"));
}

// Each listener appends its own letter, so the text records the order of the calls.
TEST_F(ConfigHolderTest, ListenersRunInTheOrderTheySubscribed) {
    std::string order;
    Config::Instance()->ConfigReady.Add([&] { order += "a"; });
    Config::Instance()->ConfigReady.Add([&] { order += "b"; });
    ConfigDocument::ParseAndAnnounce("{}");
    EXPECT_EQ(order, "ab");
}

}  // namespace
