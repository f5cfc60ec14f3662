// Every scene of every build, as it stands a moment after it opened: nothing that is hidden by
// its canvas groups' alpha catches a touch. A tap at the centre of each button of a hidden panel
// reaches something visible (or nothing).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/systems/UiSystems.h"
#include "scenes/CommonScenes.h"
#include "scenes/Scenes.h"
#include "scenes/TeamPickerScene.h"
#include "tests/module/ModuleFixture.h"

namespace {

using namespace qvtest;
using engine::PermissionState;

class HiddenPanelsTest : public ModuleTest {
protected:
    HiddenPanelsTest() {
        if (!ServeFacepaintContent()) return;
        AnswerHostQuit();
        AnswerHostQuit(settings.commonActivityClass);
    }

    // Each button under an alpha-0 canvas group, with what a tap at its centre reaches.
    std::vector<std::string> HiddenButtonsThatTakeATouch() {
        std::vector<std::string> faults;
        for (auto* button : engine::GameObject::FindObjectsOfType<engine::Button>()) {
            const auto& go = button->gameObject();
            if (engine::CanvasGroup::EffectiveAlpha(go) > 0) continue;
            engine::Rect r = go.transform().WorldRect();
            engine::GameObject* hit = ui.events.Raycast(r.center());
            if (hit && engine::CanvasGroup::EffectiveAlpha(*hit) == 0)
                faults.push_back(go.name + " (the tap reaches the hidden " + hit->name + ")");
        }
        return faults;
    }

    engine::UiSystems ui{engine, false};
};

TEST_F(HiddenPanelsTest, NoHiddenPanelOfAnySceneTakesATouch) {
    struct Case {
        const char* scene;
        std::function<void(engine::SceneRegistry&)> build;
        int index;
        int sceneId;
        bool granted;
    };
    const Case cases[] = {
        {"dispatcher, feature none", qorvote::scenes::AddScenes, 0, -5, false},
        {"facepaint entry on the splash, permissions granted", qorvote::scenes::AddScenes, 1, 0, true},
        {"facepaint entry on the splash, no permission", qorvote::scenes::AddScenes, 1, 0, false},
        {"facepaint camera", qorvote::scenes::AddScenes, 2, 0, true},
        {"match vote", qorvote::scenes::AddScenes, 3, 1, false},
        // The common build's dispatcher opens the third feature scene at once.
        {"third feature scene", qorvote::scenes::AddCommonScenes, 5, 3, false},
        {"picker", qorvote::scenes::AddPickerBuild, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::SceneRegistry scenes;
        c.build(scenes);
        engine.SetScenes(std::move(scenes));
        prefs().SetInt("scene_id", c.sceneId);
        for (const auto& p : {kStorage, kCamera})
            engine::Device::Permissions().Set(p, c.granted ? PermissionState::Granted : PermissionState::Denied);
        engine.StartScene(c.index);
        // 0.6 seconds in: the splash is up, the popup not yet asked for.
        for (int i = 0; i < 36 && engine.activeSceneIndex() == c.index; ++i) Frames(1);
        ASSERT_EQ(engine.activeSceneIndex(), c.index);
        EXPECT_EQ(HiddenButtonsThatTakeATouch(), std::vector<std::string>{});
    }
}

}  // namespace
