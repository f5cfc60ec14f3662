// The real facepaint scenes (build indices 1 and 2) against the development server with the
// generated team package: the consent popup in the user's language when no permission is
// granted, its two choices, and the camera scene's permission warning afterwards.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/core/HtmlColor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/systems/UiSystems.h"
#include "module/config/ConfigDocument.h"
#include "module/config/Popup.h"
#include "module/dispatch/CameraPermission.h"
#include "module/dispatch/LoadingScreen.h"
#include "module/facepaint/GameManager.h"
#include "scenes/Scenes.h"
#include "tests/module/ModuleFixture.h"

namespace {

using namespace qvtest;
using engine::PermissionState;

// Steps the real entry scene until its popup shows or the camera scene opens, then checks texts,
// permission requests and preferences. Scene 1 shows the popup unless the camera is already
// granted; GDPR(true) asks for the permissions and leads to scene 2, while GDPR(false) calls the
// host to quit. The scenes share state through the preferences: the locale must be set before
// StartScene, and the popup leaves the camera warning's text there for scene 2. Permission answers
// must also be set before accepting.
class FacepaintEntryPopupTest : public ModuleTest {
protected:
    FacepaintEntryPopupTest() {
        // A constructor cannot use ASSERT, so when the content is not served it returns before any
        // scene is registered.
        if (!ServeFacepaintContent()) return;

        engine::SceneRegistry scenes;
        qorvote::scenes::AddScenes(scenes);
        engine.SetScenes(std::move(scenes));
        AnswerHostQuit();
        // Starting from 0 makes the -1 seen after declining a real change.
        prefs().SetInt("scene_id", 0);
    }

    qorvote::Popup* popup() const { return engine::GameObject::FindObjectOfType<qorvote::Popup>(); }
    // The popup counts as shown by its opacity, not by its existence, since the object can be
    // there while still hidden. The null checks cover frames before it exists.
    bool PopupShown() const {
        auto* p = popup();
        return p && p->popUpGo && p->popUpGo->GetComponent<engine::CanvasGroup>()->alpha() == 1.0f;
    }
    // Expected texts are parsed from the sample configuration instead of being copied here, so new
    // wording needs no change in the tests.
    qorvote::ConfigModel Sample() const {
        return qorvote::ConfigDocument::Parse(SampleContent(kConfigPath)).value();
    }
};

TEST_F(FacepaintEntryPopupTest, WithoutPermissionsThePopupShowsInBasqueAndAcceptOpensTheCamera) {
    prefs().SetString("feature_locale", "eu-ES");
    engine.StartScene(1);
    ASSERT_TRUE(FramesUntil([this] { return PopupShown(); }, 20)) << "popup never shown";
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_TRUE(log.Contains("PopUp active"));

    const auto sample = Sample();
    const auto& eu = sample.facepaint.popUp.eu;
    auto* p = popup();
    EXPECT_EQ(p->title->text(), eu.title);
    EXPECT_EQ(p->subHeader->text(), eu.subHeader);
    // Labels and configuration keys are named differently: the camera label takes photoText.
    EXPECT_EQ(p->camera->text(), eu.photoText);
    EXPECT_EQ(p->storage->text(), eu.storageText);
    EXPECT_EQ(p->subFooter->text(), eu.subFooter);
    EXPECT_EQ(p->yes->text(), eu.accept);
    EXPECT_EQ(p->yesButton->color, engine::ParseHtmlColor(sample.facepaint.popUp.popUpButtonColor));
    // The warning text comes from the motm section, not from the facepaint popup's own texts.
    EXPECT_EQ(prefs().GetString("cameraPermissions"), sample.motm.eu.cameraPermission);
    auto* loading = engine::GameObject::FindObjectOfType<qorvote::LoadingScreen>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->loading->text(), sample.motm.eu.loading);

    // Accept, and the user refuses the camera in the system dialog.
    engine::Device::Permissions().SetAnswerOnRequest(kStorage, PermissionState::Denied);
    // Both answers have to be in place before GDPR, because it makes the requests within the call;
    // they are checked right after it with no frame between.
    engine::Device::Permissions().SetAnswerOnRequest(kCamera, PermissionState::Denied);
    p->GDPR(true);
    // Comparing the vectors also fixes the order: storage first, then camera.
    EXPECT_EQ(engine::Device::Permissions().Requested(), (std::vector<std::string>{kStorage, kCamera}));
    // A refusal does not keep the user out: the camera scene opens and shows its warning there.
    ASSERT_TRUE(FramesUntil([this] { return engine.activeSceneIndex() == 2; }, 5));
    Frames(2);

    // The camera scene's warning shows the text the popup stored.
    auto* warning = engine::GameObject::FindObjectOfType<qorvote::CameraPermission>();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->cg->alpha(), 1.0f);
    EXPECT_EQ(warning->cameraPermission->text(), sample.motm.eu.cameraPermission);
    // The permission changes while the scene is open, and one frame is enough to hide the warning.
    engine::Device::Permissions().Set(kCamera, PermissionState::Granted);
    Frames(1);
    EXPECT_EQ(warning->cg->alpha(), 0.0f);
}

// Without the configuration the popup still says what it asks: the built-in texts of the user's
// language where the module has them, the scene's own (English) otherwise.
TEST_F(FacepaintEntryPopupTest, WithoutTheConfigurationThePopupShowsItsBuiltInTexts) {
    struct Case {
        const char* locale;
        std::string title, accept, decline;
    };
    // The Catalan literal is split after \x80 because a hex escape takes every hex digit that
    // follows, and the C of CIES is one. German stands for a language without built-in texts and
    // gets the scene's English.
    const Case cases[] = {
        {"es-ES", "Pintura facial", "ACEPTAR", "NO, GRACIAS"},
        {"ca-ES", "Pintura facial", "ACCEPTAR", "NO, GR\xc3\x80" "CIES"},
        {"eu-ES", "Aurpegi-pintura", "ONARTU", "EZ, ESKERRIK ASKO"},
        {"en-GB", "Face paint", "ACCEPT", "NO, THANKS"},
        {"de-DE", "Face paint", "ACCEPT", "NO, THANKS"},
    };
    // Set once before the loop; all five cases rely on the configuration not arriving.
    server->SetFault("/" + kConfigPath, {.kind = devserver::Fault::Kind::Drop});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        prefs().SetString("feature_locale", c.locale);
        engine.StartScene(1);
        ASSERT_TRUE(FramesUntil([this] { return PopupShown(); }, 20)) << "popup never shown";
        auto* p = popup();
        EXPECT_EQ(p->title->text(), c.title);
        EXPECT_FALSE(p->subHeader->text().empty());
        EXPECT_FALSE(p->camera->text().empty());
        EXPECT_FALSE(p->storage->text().empty());
        EXPECT_FALSE(p->subFooter->text().empty());
        EXPECT_EQ(p->yes->text(), c.accept);
        EXPECT_EQ(engine::GameObject::Find("NoButton")->GetComponentInChildren<engine::Text>()->text(), c.decline);
        // Each case needs a fresh GameManager, so the old one is destroyed by hand and a frame is
        // run before the next start.
        engine::Destroy(*engine::GameObject::Find("GameManager"));
        Frames(1);
    }
}

// The popup's buttons take taps once it is shown (and none before: HiddenPanelsTest).
TEST_F(FacepaintEntryPopupTest, TheShownPopupsAcceptButtonTakesATap) {
    engine::UiSystems ui(engine, false);
    engine.StartScene(1);
    ASSERT_TRUE(FramesUntil([this] { return PopupShown(); }, 20)) << "popup never shown";
    engine::Vec2 accept = engine::GameObject::Find("YesButton")->transform().WorldRect().center();
    // Press and release at the same point make a tap, so this goes through hit testing instead of
    // calling GDPR directly.
    ui.input.QueuePointerDown(accept);
    ui.input.QueuePointerUp(accept);
    ASSERT_TRUE(FramesUntil([this] { return engine.activeSceneIndex() == 2; }, 5));
    EXPECT_EQ(engine::Device::Permissions().Requested(), (std::vector<std::string>{kStorage, kCamera}));
}

TEST_F(FacepaintEntryPopupTest, DeclineResetsTheKeysBeforeTheHostCall) {
    engine.StartScene(1);
    ASSERT_TRUE(FramesUntil([this] { return PopupShown(); }, 20)) << "popup never shown";
    popup()->GDPR(false);
    EXPECT_EQ(quitCalls, 1);
    // These values were captured during the host call, so they show that the keys were reset
    // before it and not after.
    EXPECT_EQ(sceneIdAtQuit, -1);
    EXPECT_EQ(facepaintUrlAtQuit, "");
    EXPECT_TRUE(engine::Device::Permissions().Requested().empty());
}

TEST_F(FacepaintEntryPopupTest, CameraAlreadyGrantedOpensTheCameraSceneWithoutThePopup) {
    engine::Device::Permissions().Set(kCamera, PermissionState::Granted);
    engine.StartScene(1);
    ASSERT_TRUE(FramesUntil([this] { return engine.activeSceneIndex() == 2; }, 20));
    // Reaching scene 2 alone would not prove that the popup stayed away; the missing log line
    // does.
    EXPECT_FALSE(log.Contains("PopUp active"));
    Frames(2);
    auto* warning = engine::GameObject::FindObjectOfType<qorvote::CameraPermission>();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->cg->alpha(), 0.0f);
}

}  // namespace
