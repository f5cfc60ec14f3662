// The loading overlay, the error panel and the permission overlay, in a small scene built by the
// test: a Config holder, the language manager, and the overlays; the configuration comes from the
// development server through the shared fetch.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"
#include "module/config/ConfigDocument.h"
#include "module/config/ConfigFetch.h"
#include "module/config/LanguageManager.h"
#include "module/dispatch/CameraPermission.h"
#include "module/dispatch/LoadingScreen.h"
#include "module/dispatch/NextSceneLoader.h"
#include "tests/module/ModuleFixture.h"

namespace {

using namespace qvtest;
using engine::PermissionState;

// Fetches the configuration on demand, as the scene's fetcher would.
class Fetcher : public engine::Behaviour {
public:
    // The request goes through the shared ConfigFetch, and the routine runs on this behaviour. The
    // body reaches ParseAndAnnounce from the callback, so a caller has to run frames before the
    // result can be seen.
    void Fetch(const std::string& url) {
        StartRoutine(qorvote::ConfigFetch::Wait(qorvote::ConfigFetch::Request(url), [](const std::string& body) {
            qorvote::ConfigDocument::ParseAndAnnounce(body);
        }));
    }
};

// Each Open rebuilds the scene and points the Ref fields at the new objects, so a test can open it
// several times with different preferences or permissions. Nothing in those fields is usable
// before the first Open.
class OverlaysTest : public ModuleTest {
protected:
    // The scene is registered at index 1, the index Open starts. Its builder captures the fixture,
    // so Build sees the field values set by the test body before Open.
    OverlaysTest() {
        WriteContent(kConfigPath, SampleContent(kConfigPath));
        engine::SceneRegistry scenes;
        scenes.Add(1, "overlays", [this] { Build(); });
        engine.SetScenes(std::move(scenes));
    }

    void Build() {
        using engine::GameObject;
        GameObject::Create("Config").AddComponent<qorvote::Config>();
        GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
        fetcher = &GameObject::Create("Fetcher").AddComponent<Fetcher>();

        auto& loadingGo = GameObject::Create("Loading");
        loadingScreen = &loadingGo.AddComponent<qorvote::LoadingScreen>();
        loadingScreen->loading = &GameObject::Create("loading", &loadingGo).AddComponent<engine::Text>();
        loadingScreen->loading->SetText("scene loading");
        loadingScreen->internetWarning = &GameObject::Create("warning", &loadingGo).AddComponent<engine::Text>();
        loadingScreen->internetWarning->SetText("scene warning");
        // The warning starts invisible, which is the value the fade test still expects shortly
        // before four seconds.
        loadingScreen->internetWarning->color.a = 0;

        auto& panel = GameObject::Create("WarningPanel");
        panel.AddComponent<engine::CanvasGroup>().SetAlpha(0);
        // Creation order matters here: "first" has to be the panel's first child, because
        // ShowError writes the camera text into that label.
        auto& first = GameObject::Create("first", &panel).AddComponent<engine::Text>();
        auto& second = GameObject::Create("second", &panel).AddComponent<engine::Text>();
        errorPanel = &GameObject::Create("NextSceneLoader").AddComponent<qorvote::NextSceneLoader>();
        errorPanel->WarningPanel_GO = &panel;
        // With permissionIsFirst set, both roles fall on one Text, so only one of the two messages
        // can remain on it.
        errorPanel->permission = permissionIsFirst ? &first : &second;
        firstLabel = &first;

        auto& overlay = GameObject::Create("CameraPermission");
        auto& permission = overlay.AddComponent<qorvote::CameraPermission>();
        permission.cg = &overlay.AddComponent<engine::CanvasGroup>();
        // Half alpha is neither of the two values the tests expect, 0 and 1, so a match proves
        // that the overlay wrote the alpha itself.
        permission.cg->SetAlpha(0.5f);
        permission.cg->SetInteractable(false);
        permission.cameraPermission = &GameObject::Create("label", &overlay).AddComponent<engine::Text>();
        permission.cameraPermission->SetText("scene text");
        cameraPermission = &permission;
    }

    // Preferences and permissions that are to count from the start must be set before this call,
    // since it already runs the first frame.
    void Open() {
        engine.StartScene(1);
        Frames(1);
    }
    // Needs an opened scene, because both Config::Instance() and the fetcher come from Build. The
    // listener is added before the request so the announcement cannot be missed. A failed ASSERT
    // here leaves only this helper; the calling test goes on.
    void FetchConfig() {
        bool arrived = false;
        qorvote::Config::Instance()->ConfigReady.Add([&] { arrived = true; });
        fetcher->Fetch(Url("/" + kConfigPath));
        ASSERT_TRUE(FramesUntil([&] { return arrived; }));
    }
    // Parses the sample directly, without the server or the scene, so that expected texts come
    // from the content itself.
    qorvote::ConfigModel Sample() {
        return qorvote::ConfigDocument::Parse(SampleContent(kConfigPath)).value();
    }

    // Read by Build, so it has to change before Open.
    bool permissionIsFirst = false;
    engine::Ref<Fetcher> fetcher;
    engine::Ref<qorvote::LoadingScreen> loadingScreen;
    engine::Ref<qorvote::NextSceneLoader> errorPanel;
    engine::Ref<engine::Text> firstLabel;
    engine::Ref<qorvote::CameraPermission> cameraPermission;
};

TEST_F(OverlaysTest, LoadingTextsByLocaleBeforeAndAfterTheConfiguration) {
    // Must stay a named local: the "after" members below are references into it and would dangle
    // if they were bound to a temporary.
    const auto sample = Sample();
    struct Case {
        const char* locale;  // nullptr: key missing
        std::string loadingBefore, warningBefore;
        const qorvote::appStrings& after;
    } cases[] = {
        {"ca-ES", "scene loading", "scene warning", sample.motm.ca},
        {"en-GB", "Loading...", "Slow or no internet connection. Please, check your internet settings.", sample.motm.en},
        {"es-ES", "Cargando...", "Internet lento o sin conexión. Por favor, comprueba tus ajustes de internet",
         sample.motm.es},
        // The overlay reads the locale with an empty default, the language manager with Spanish.
        {nullptr, "scene loading", "scene warning", sample.motm.es},
    };
    // Each row checks two stages. With "ca-ES" the labels keep the scene's texts until the
    // configuration arrives and then become Catalan. With "en-GB" and "es-ES" built-in texts
    // already replace the scene's at opening, and the configuration replaces them again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(missing)");
        SetLocale(c.locale);
        Open();
        EXPECT_EQ(loadingScreen->loading->text(), c.loadingBefore);
        EXPECT_EQ(loadingScreen->internetWarning->text(), c.warningBefore);
        FetchConfig();
        EXPECT_EQ(loadingScreen->loading->text(), c.after.loading);
        EXPECT_EQ(loadingScreen->internetWarning->text(), c.after.internetWarningMessage);
    }
    // Pins one literal, so that the comparisons above do not rest only on values read from the
    // same sample.
    EXPECT_EQ(sample.motm.ca.loading, "Carregant...");
}

// The times add up from opening: at about 3.9 seconds the alpha is still 0, at 4.2 it is between 0
// and 1, and at 4.7 it is exactly 1. The fade therefore has to start around four seconds and last
// well under one.
TEST_F(OverlaysTest, SlowConnectionWarningFadesInAfterFourSeconds) {
    Open();
    runner.RunFor(3.9);
    EXPECT_EQ(loadingScreen->internetWarning->color.a, 0.0f);
    runner.RunFor(0.3);
    const float midway = loadingScreen->internetWarning->color.a;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    runner.RunFor(0.5);
    EXPECT_EQ(loadingScreen->internetWarning->color.a, 1.0f);
    runner.RunFor(10);
    EXPECT_EQ(loadingScreen->internetWarning->color.a, 1.0f);  // nothing fades it out
}

// A single grant is enough to hide the overlay: the first row has only the camera, the second only
// the storage. It shows in the two rows where neither is granted, with the stored text as label,
// or an empty one when the key is missing.
TEST_F(OverlaysTest, PermissionOverlay) {
    struct Case {
        PermissionState storage, camera;
        const char* stored;  // "cameraPermissions"; nullptr: never written
        float alpha;
        std::string label;
    } cases[] = {
        {PermissionState::ShouldAsk, PermissionState::Granted, "Camera please", 0.0f, "scene text"},
        {PermissionState::Granted, PermissionState::Denied, nullptr, 0.0f, "scene text"},
        {PermissionState::Denied, PermissionState::ShouldAsk, nullptr, 1.0f, ""},
        {PermissionState::Denied, PermissionState::Denied, "Camera please", 1.0f, "Camera please"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.storage) << " " << int(c.camera));
        engine::Device::Permissions().Set(kStorage, c.storage);
        engine::Device::Permissions().Set(kCamera, c.camera);
        // Preferences outlive a reopened scene, so a row without a stored text has to delete what
        // an earlier row wrote.
        if (c.stored)
            prefs().SetString("cameraPermissions", c.stored);
        else
            prefs().DeleteKey("cameraPermissions");
        // Cleared before opening, so that the log check below counts only this row's lines.
        log.Clear();
        Open();
        Frames(2);
        EXPECT_EQ(cameraPermission->cg->alpha(), c.alpha);
        EXPECT_EQ(cameraPermission->cameraPermission->text(), c.label);
        EXPECT_FALSE(cameraPermission->cg->interactable());  // flags untouched
        // The log line has to appear in exactly the rows that show the overlay.
        EXPECT_EQ(log.Count("Some permission(s) are not granted...") > 0, c.alpha == 1.0f);
    }
}

TEST_F(OverlaysTest, PermissionOverlayHidesWithinOnePhysicsStepOfAGrant) {
    // Only the camera is set. The storage permission keeps the fixture's state, which must not be
    // a grant, or the overlay would be hidden already.
    engine::Device::Permissions().Set(kCamera, PermissionState::Denied);
    Open();
    Frames(2);
    ASSERT_EQ(cameraPermission->cg->alpha(), 1.0f);
    const int steps = log.Count("Some permission(s) are not granted...");
    EXPECT_GE(steps, 2);  // one line per physics step
    engine::Device::Permissions().Set(kCamera, PermissionState::Granted);
    // No reopening is needed: the overlay polls the permissions, and one frame is enough for the
    // next poll to see the grant.
    Frames(1);
    EXPECT_EQ(cameraPermission->cg->alpha(), 0.0f);
}

// ShowError fills two labels: the permission label gets the stored "ErrorText" or a fixed English
// default, even for a Catalan user, and the panel's first label gets the configuration's camera
// text.
TEST_F(OverlaysTest, ShowErrorWithoutStoredErrorText) {
    prefs().SetString("feature_locale", "ca-ES");
    Open();
    FetchConfig();
    errorPanel->ShowError();
    EXPECT_TRUE(log.Contains("Showing Error"));
    EXPECT_EQ(errorPanel->WarningPanel_GO->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(errorPanel->permission->text(), "Please try again later!");
    EXPECT_EQ(firstLabel->text(), Sample().motm.ca.cameraPermission);

    // The key is read again at each call, so a text stored later replaces the default without
    // reopening the scene.
    prefs().SetString("ErrorText", "Torna-ho a provar");
    errorPanel->ShowError();
    EXPECT_EQ(errorPanel->permission->text(), "Torna-ho a provar");
}

// Here both texts are meant for the same label. The camera text is the one that stays, so swapping
// the order of the two writes in ShowError would fail this test.
TEST_F(OverlaysTest, ShowErrorWhenThePermissionLabelIsThePanelsFirstLabel) {
    permissionIsFirst = true;
    prefs().SetString("feature_locale", "ca-ES");
    Open();
    FetchConfig();
    errorPanel->ShowError();
    EXPECT_EQ(errorPanel->permission->text(), Sample().motm.ca.cameraPermission);
}

}  // namespace
