// The consent popup: its own configuration fetch, the accept-button tint, the labels and the
// "cameraPermissions" key, showing, the two choices, the privacy link and LoadNextScene.
#include <gtest/gtest.h>

#include "ConsentSceneFixture.h"
#include "module/config/ConfigDocument.h"

namespace {

using namespace qvtest;
using engine::PermissionState;

// The popup fetches as it starts, so nothing here calls GetConfig, and the count of 1 shows that
// the scene's start leads to a single request for the document.
TEST_F(ConsentSceneTest, FetchesTheConfigurationOnStartAndTintsTheButton) {
    // The changed document has to be on the server before OpenScene, because the fetch begins with
    // the scene.
    WriteContent(kConfigPath, SampleConfigWith("\"popUpButtonColor\": \"#c8102e\"",
                                               "\"popUpButtonColor\": \"#11223344\""));
    OpenScene();
    EXPECT_TRUE(log.Contains("Getting Config"));
    EXPECT_TRUE(log.ContainsSubstring("WWW Ok!: "));
    EXPECT_EQ(popup->configURL, Url("/" + kConfigPath));
    // The eight digits read as red, green, blue and alpha: "#11223344" gives a button with alpha
    // 0x44, about 27 percent opaque.
    EXPECT_EQ(popup->yesButton->color, engine::Color::FromBytes(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(server->RequestCount("/" + kConfigPath), 1);
}

TEST_F(ConsentSceneTest, EmptyButtonColourHidesTheButton) {
    WriteContent(kConfigPath, SampleConfigWith("\"popUpButtonColor\": \"#c8102e\"", "\"popUpButtonColor\": \"\""));
    OpenScene();
    // A colour that does not parse still overwrites the scene's colour, unlike a failed fetch,
    // which leaves it alone.
    EXPECT_EQ(popup->yesButton->color, engine::Color::Clear());
}

// (A language with built-in popup texts shows those instead: FacepaintEntryPopupTest.)
TEST_F(ConsentSceneTest, FailedFetchKeepsTheSceneColourAndTexts) {
    prefs().SetString("feature_locale", "de-DE");
    prefs().SetString("unity_config", Url("/qor/shared/Unity/Motm/missing.json"));
    engine.StartScene(1);
    // No configuration arrives in this case, so the error line in the log is the signal that the
    // fetch has ended.
    ASSERT_TRUE(FramesUntil([this] { return log.ContainsSubstring("WWW Error: "); }));
    // The further 120 frames give a late handler time to run; without them the checks below could
    // pass too early.
    Frames(120);
    EXPECT_EQ(popup->yesButton->color, sceneButtonColor);
    EXPECT_EQ(popup->title->text(), "scene title");
    EXPECT_FALSE(prefs().HasKey("cameraPermissions"));
}

TEST_F(ConsentSceneTest, CatalanTextsAndTheCameraPermissionKeyAtEveryRefresh) {
    prefs().SetString("feature_locale", "ca-ES");
    OpenScene();
    auto sample = qorvote::ConfigDocument::Parse(SampleConfig()).value();
    const auto& ca = sample.facepaint.popUp.ca;
    EXPECT_EQ(popup->title->text(), ca.title);
    EXPECT_EQ(popup->subHeader->text(), ca.subHeader);
    EXPECT_EQ(popup->subFooter->text(), ca.subFooter);
    EXPECT_EQ(popup->camera->text(), ca.photoText);
    EXPECT_EQ(popup->storage->text(), ca.storageText);
    EXPECT_EQ(popup->yes->text(), ca.accept);
    EXPECT_EQ(prefs().GetString("cameraPermissions"), sample.motm.ca.cameraPermission);

    // Something else writes the key and a label: the next refresh puts both back.
    prefs().SetString("cameraPermissions", "other");
    popup->title->SetText("other");
    // The refresh comes once a second, so 1.1 seconds of running time takes in one of them.
    runner.RunFor(1.1);
    EXPECT_EQ(prefs().GetString("cameraPermissions"), sample.motm.ca.cameraPermission);
    EXPECT_EQ(popup->title->text(), ca.title);
}

TEST_F(ConsentSceneTest, ShowPopUpFromTheContentManager) {
    OpenScene();
    EXPECT_FALSE(popupGroup->interactable());  // hidden as the scene starts it
    showPopUpEvent.Raise();
    EXPECT_TRUE(log.Contains("PopUp active"));
    EXPECT_EQ(popupGroup->alpha(), 1.0f);
    EXPECT_TRUE(popupGroup->interactable());  // its input comes on with it
    EXPECT_TRUE(popupGroup->blocksRaycasts());
}

// The popup is shown when showPopUpAlways is set or when neither permission is granted. One grant
// is enough to keep it hidden: camera alone in the first case, storage alone in the third.
// ShouldAsk counts as not granted, as the fourth case shows.
TEST_F(ConsentSceneTest, LoadNextSceneByPermissionsAndShowPopUpAlways) {
    struct Case {
        bool always;
        PermissionState storage, camera;
        bool shown;
    } cases[] = {
        {false, PermissionState::Denied, PermissionState::Granted, false},
        {true, PermissionState::Denied, PermissionState::Granted, true},
        {false, PermissionState::Granted, PermissionState::ShouldAsk, false},
        {false, PermissionState::Denied, PermissionState::ShouldAsk, true},
        {true, PermissionState::Granted, PermissionState::Granted, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "always " << c.always << " storage " << int(c.storage)
                                        << " camera " << int(c.camera));
        // Each case opens the scene anew, after its document and permissions are set. When always
        // is false the replacement equals the original text, so the sample is served unchanged.
        WriteContent(kConfigPath, SampleConfigWith("\"showPopUpAlways\": false",
                                                   c.always ? "\"showPopUpAlways\": true" : "\"showPopUpAlways\": false"));
        engine::Device::Permissions().Set(kStorage, c.storage);
        engine::Device::Permissions().Set(kCamera, c.camera);
        OpenScene();
        popup->LoadNextScene();
        EXPECT_EQ(popupGroup->alpha(), c.shown ? 1.0f : 0.0f);
    }
}

TEST_F(ConsentSceneTest, AcceptRequestsBothPermissionsThenOpensTheCameraScene) {
    OpenScene();
    showPopUpEvent.Raise();
    // The camera is refused once it is asked for, which shows that a refusal neither stops the
    // flow nor quits.
    engine::Device::Permissions().SetAnswerOnRequest(kCamera, PermissionState::Denied);
    popup->GDPR(true);
    EXPECT_FALSE(popup->popUpGo->activeSelf());
    EXPECT_EQ(engine::Device::Permissions().Requested(), (std::vector<std::string>{kStorage, kCamera}));
    EXPECT_EQ(hideSplashCalls, 1);  // whatever the answers
    EXPECT_EQ(quitCalls, 0);
}

TEST_F(ConsentSceneTest, DeclineResetsBothKeysBeforeTheHostCall) {
    // Both keys get values that differ from the reset ones, so that the reset can be seen.
    prefs().SetInt("scene_id", 0);
    prefs().SetString("facepaint_url", Url("/qor/shared/Unity/RVL/UnityAssetBundles/"));
    OpenScene();
    popup->GDPR(false);
    EXPECT_FALSE(popup->popUpGo->activeSelf());
    EXPECT_EQ(quitCalls, 1);
    // These two values were taken at the moment of the quit call. They show that the keys were
    // already reset when the host was told, which reading the keys afterwards could not prove.
    EXPECT_EQ(sceneIdAtQuit, -1);
    EXPECT_EQ(facepaintUrlAtQuit, "");
    EXPECT_TRUE(log.Contains("ANDROID QUIT"));
    EXPECT_TRUE(engine::Device::Permissions().Requested().empty());
    EXPECT_EQ(hideSplashCalls, 0);
}

TEST_F(ConsentSceneTest, PrivacyLinkOpensInTheBrowser) {
    OpenScene();
    popup->OnClickPrivacy();
    EXPECT_EQ(engine::Device::Browser().Opened(),
              (std::vector<std::string>{Url("/qor/shared/Unity/Motm/privacy.html")}));
}

TEST_F(ConsentSceneTest, NoContentManagerIsNotAnError) {
    // extraBuild runs while the scene is being built, so the popup never starts with a content
    // manager.
    extraBuild = [this] { popup->contentManager = {}; };
    OpenScene();
    popup->GDPR(true);
    // The permission requests do not depend on the manager; its absence leaves only a line in the
    // log.
    EXPECT_EQ(engine::Device::Permissions().Requested().size(), 2u);
    EXPECT_TRUE(log.ContainsSubstring("no content manager"));
}

}  // namespace
