// The common-variant build: its scene 0 holds the common dispatcher, which forces the third
// feature scene on start and dispatches four feature values.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "module/dispatch/PelloraCommonSceneDispatcher.h"
#include "scenes/CommonScenes.h"
#include "tests/module/ModuleFixture.h"

namespace {

using namespace qvtest;
using Dispatcher = qorvote::PelloraCommon::SceneDispatcher;

class CommonDispatcherTest : public ModuleTest {
protected:
    CommonDispatcherTest() {
        UseScenes(true);
        AnswerHostQuit(settings.commonActivityClass, [this] {
            pendingAtQuit = engine.pendingSceneIndex();
            quitAppAtQuit = engine.quitRequested();
        });
    }

    // The common build's scene 0 and empty feature scenes. Without the third feature scene the
    // forced request of start cannot be served, so the dispatcher scene stays open and the
    // test can drive it frame by frame.
    void UseScenes(bool withThirdFeature) {
        engine::SceneRegistry scenes;
        qorvote::scenes::AddCommonDispatcherScene(scenes);
        for (int i = 1; i <= (withThirdFeature ? 5 : 4); ++i)
            scenes.Add(i, "feature" + std::to_string(i), [] {});
        engine.SetScenes(std::move(scenes));
    }

    // The host opens scene 0; the first frame runs the dispatcher's start.
    void Open() {
        engine.StartScene(0);
        dispatcher = engine::GameObject::FindObjectOfType<Dispatcher>();
        ASSERT_TRUE(dispatcher);
    }

    engine::Ref<Dispatcher> dispatcher;
    int pendingAtQuit = -1;
    bool quitAppAtQuit = false;
};

TEST_F(CommonDispatcherTest, StartOverwritesTheHostsValueWithTheThirdFeature) {
    prefs().SetInt("scene_id", 1);
    Open();
    Frames(1);
    EXPECT_EQ(prefs().GetInt("scene_id", -1), 3);
    EXPECT_EQ(engine.activeSceneIndex(), 5);
}

TEST_F(CommonDispatcherTest, FeatureValuesWhileTheDispatcherSceneIsOpen) {
    UseScenes(false);
    struct Case {
        int sceneId;
        int opens;  // build index, 0 for none
        std::string label;
    } cases[] = {{0, 1, ""},         {1, 3, ""},         {2, 4, ""},
                 {-2, 0, "LOADING..."}, {-1, 0, "No such feature"}, {7, 0, "No such feature"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sceneId);
        Open();
        dispatcher->errorMessage = "No such feature";
        Frames(1);
        ASSERT_EQ(engine.activeSceneIndex(), 0);
        dispatcher->errorScreen->SetActive(true);
        prefs().SetInt("scene_id", c.sceneId);
        Frames(1);
        EXPECT_EQ(engine.activeSceneIndex(), c.opens);
        if (c.opens == 0) {
            EXPECT_EQ(dispatcher->WarningPanel->alpha(), 1.0f);
            EXPECT_EQ(dispatcher->errorText->text(), c.label);
            EXPECT_TRUE(dispatcher->errorScreen->activeSelf());
        }
    }
}

TEST_F(CommonDispatcherTest, LoadSceneTwoOpensBuildIndexFourOnTheNextFrame) {
    UseScenes(false);
    Open();
    Frames(1);
    dispatcher->LoadScene(2);
    EXPECT_EQ(prefs().GetInt("scene_id", -1), 2);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    Frames(1);
    EXPECT_EQ(engine.activeSceneIndex(), 4);
}

TEST_F(CommonDispatcherTest, UnknownValueShowsErrorMessageWithThePanelsInput) {
    UseScenes(false);
    Open();
    Frames(1);
    EXPECT_EQ(dispatcher->WarningPanel->alpha(), 0.0f);  // hidden, input off, until shown
    EXPECT_FALSE(dispatcher->WarningPanel->interactable());
    prefs().SetInt("scene_id", 7);
    Frames(1);
    EXPECT_EQ(dispatcher->errorText->text(), "");  // errorMessage starts empty
    EXPECT_EQ(dispatcher->WarningPanel->alpha(), 1.0f);
    EXPECT_TRUE(dispatcher->WarningPanel->interactable());
    EXPECT_TRUE(dispatcher->WarningPanel->blocksRaycasts());
    dispatcher->errorMessage = "Unknown feature";
    Frames(1);
    EXPECT_EQ(dispatcher->errorText->text(), "Unknown feature");
}

TEST_F(CommonDispatcherTest, BackStoresMinusTwoAndRequestsSceneZeroBeforeTheHostCall) {
    UseScenes(false);
    Open();
    Frames(1);
    dispatcher->Back();
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(sceneIdAtQuit, -2);
    EXPECT_EQ(pendingAtQuit, 0);
    EXPECT_TRUE(quitAppAtQuit);
    EXPECT_EQ(prefs().GetInt("scene_id", -1), -2);
    // Scene 0 again, showing "LOADING..." until the host has closed the activity (start forces
    // 3 once more; the next frames show the panel while 5 cannot open here).
    Frames(1);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
}

TEST_F(CommonDispatcherTest, TheShownPanelsBackButtonCanBeTapped) {
    UseScenes(false);
    engine::InputSystem input(engine);
    engine::EventSystem events(engine, input);
    Open();
    Frames(1);  // start forces 3, which this build cannot open
    prefs().SetInt("scene_id", 7);
    Frames(1);
    ASSERT_EQ(dispatcher->WarningPanel->alpha(), 1.0f);
    auto* back = engine::GameObject::Find("BackButton");
    ASSERT_TRUE(back);
    engine::Rect r = back->transform().rect();
    engine::Vec3 centre = back->transform().TransformPoint(engine::Vec3{r.center().x, r.center().y, 0});
    input.QueuePointerDown({centre.x, centre.y});
    input.QueuePointerUp({centre.x, centre.y});
    Frames(1);
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(sceneIdAtQuit, -2);
}

TEST_F(CommonDispatcherTest, PermissionErrorScreen) {
    Open();
    dispatcher->OnPermissionError(true);
    EXPECT_TRUE(dispatcher->errorScreen->activeSelf());
    EXPECT_EQ(dispatcher->errorText->text(), Dispatcher::kCameraPermissionText);
    dispatcher->OnPermissionError(false);
    EXPECT_FALSE(dispatcher->errorScreen->activeSelf());
}

TEST_F(CommonDispatcherTest, FromUnityIsResetWithoutDestroyingAnything) {
    prefs().SetInt("from_unity", 1);
    auto& kept = engine::GameObject::Create("GameManager");
    engine::DontDestroyOnLoad(kept);
    Open();
    EXPECT_EQ(prefs().GetInt("from_unity", 0), -1);
    Frames(1);
    EXPECT_TRUE(engine::GameObject::Find("GameManager"));
}

}  // namespace
