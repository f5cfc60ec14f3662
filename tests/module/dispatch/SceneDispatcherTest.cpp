// The dispatcher scene: handshake keys, texts, dispatch, the way back to the host.
#include <gtest/gtest.h>

#include "DispatcherSceneFixture.h"
#include "module/common/ContentAddresses.h"

namespace {

using namespace qvtest;

TEST_F(DispatcherSceneTest, NoFeatureWithEnglishLocaleShowsLoadingAndStays) {
    prefs().SetString("feature_locale", "en-GB");
    OpenDispatcher();
    EXPECT_FALSE(PanelShown());  // nothing before the first frame
    Frames(10);
    EXPECT_EQ(Scene(), 0);
    // A pending index of -1 means no scene load is queued, so the dispatcher is not merely about
    // to leave.
    EXPECT_EQ(engine.pendingSceneIndex(), -1);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Label(), "Loading...");
    // The texts file was fetched and stored within these ten frames, independently of the label,
    // which shows the loading text.
    EXPECT_EQ(prefs().GetString("SplashText"), "SplashText EN");
    EXPECT_TRUE(log.Contains("0"));  // the current "scene_id", read with 0 when missing
    EXPECT_FALSE(log.Contains("Error parsing Language XML"));
}

// Matching is case-sensitive: "en" and "en-GB" give the English text, while "EN-GB" is treated
// like an empty or missing locale and leaves "Please wait" in place.
TEST_F(DispatcherSceneTest, LoadingLabelByLocale) {
    struct Case {
        const char* locale;  // nullptr: key missing
        std::string label;
    } cases[] = {
        {"en-GB", "Loading..."},     {"en", "Loading..."},
        // Other languages keep the scene's own text, which is in the user's language.
        {"es-ES", "Cargando..."},    {"ca-ES", "Espera, si us plau"},
        {"eu-ES", "Itxaron, mesedez"}, {"EN-GB", "Please wait"},
        {"", "Please wait"}, {nullptr, "Please wait"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(missing)");
        SetLocale(c.locale);
        OpenDispatcher();
        Frames(2);
        EXPECT_EQ(Label(), c.label);
        EXPECT_TRUE(PanelShown());
    }
}

// Only two values open a feature here: "scene_id" 0 leads to build index 1, and 1 leads to build
// index 3. The others leave the dispatcher open with its panel up, and -2 differs from them by an
// empty label.
TEST_F(DispatcherSceneTest, FeatureValues) {
    struct Case {
        int sceneId;
        int opens;  // build index, or 0 for none
        bool panel;
        std::string label;
    } cases[] = {
        {0, 1, false, ""}, {1, 3, false, ""}, {-1, 0, true, "Cargando..."}, {2, 0, true, "Cargando..."},
        {3, 0, true, "Cargando..."}, {-2, 0, true, ""}, {7, 0, true, "Cargando..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sceneId);
        prefs().SetString("feature_locale", "es-ES");
        prefs().SetInt("scene_id", c.sceneId);
        OpenDispatcher();
        // Zero can stand for "none" because index 0 is the dispatcher itself and so is not the
        // target of any row. For rows that open a feature, the panel and label columns are not
        // compared.
        if (c.opens) {
            Frames(1);  // the first frame's dispatch opens the feature at its end
            EXPECT_EQ(Scene(), c.opens);
        } else {
            // More frames than a dispatch needs, so that a late scene change would be noticed.
            Frames(3);
            EXPECT_EQ(Scene(), 0);
            EXPECT_EQ(PanelShown(), c.panel);
            EXPECT_EQ(Label(), c.label);
        }
        EXPECT_TRUE(log.Contains(std::to_string(c.sceneId)));
    }
}

// Dispatch must not wait for the texts: with the request dropped, scene 3 still opens in the first
// frame, and the failure is only logged.
TEST_F(DispatcherSceneTest, FeatureOpensEvenWhenTheTextsFileCannotBeFetched) {
    prefs().SetInt("scene_id", 1);
    server->SetFault("/" + kTextsPath, {.kind = devserver::Fault::Kind::Drop, .times = -1});
    OpenDispatcher();
    Frames(1);
    EXPECT_EQ(Scene(), 3);
    ExpectFetchFailureLogged();
}

// Three openings share one set of preferences. A malformed file with nothing stored gives the
// default text, a good file stores "ErrorText", and a server error afterwards shows that stored
// text. The order is essential, since the last step relies on what the second one stored.
TEST_F(DispatcherSceneTest, UnreachableTextsFileShowsTheErrorTextOfAnEarlierRunOrTheDefault) {
    // Fresh install: nothing stored yet.
    WriteContent(kTextsPath, "<Languages><Language Code=\"es\"></Language>");  // not well-formed
    prefs().SetString("feature_locale", "en-GB");
    OpenDispatcher();
    Frames(2);
    EXPECT_EQ(Label(), "Error! Please try again later!");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(log.Contains("Error parsing Language XML"));

    // A device that loaded the texts once: the stored "ErrorText" stays and is shown.
    WriteContent(kTextsPath, TextsFile(TextsElement("en", "EN")));
    OpenDispatcher();
    Frames(1);
    EXPECT_EQ(prefs().GetString("ErrorText"), "ErrorText EN");
    server->SetFault("/" + kTextsPath, {.kind = devserver::Fault::Kind::Status, .status = 500, .times = -1});
    // Without this, log lines from the earlier openings could satisfy the failure check below.
    log.Clear();
    OpenDispatcher();
    Frames(2);
    EXPECT_EQ(Label(), "ErrorText EN");
    EXPECT_TRUE(PanelShown());
    ExpectFetchFailureLogged();
    // A failed fetch leaves the texts stored earlier as they were.
    EXPECT_EQ(prefs().GetString("SplashText"), "SplashText EN");
}

TEST_F(DispatcherSceneTest, FreshInstallWithTheTextsFileUnreachableShowsTheDefaultErrorText) {
    // Set once for all five rows, so the fault has to last through every opening in the loop.
    server->SetFault("/" + kTextsPath, {.kind = devserver::Fault::Kind::Drop, .times = -1});
    struct Case {
        const char* locale;
        // The default follows the language of the locale, and "pt-BR", which has no text of its
        // own, gets the English one.
        std::string label;
    } cases[] = {
        {"en-GB", "Error! Please try again later!"},
        {"es-ES", "\u00a1Error! Int\u00e9ntalo de nuevo m\u00e1s tarde."},
        {"ca-ES", "Error! Torna-ho a provar m\u00e9s tard."},
        {"eu-ES", "Errorea! Saiatu berriro geroago."},
        {"pt-BR", "Error! Please try again later!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        log.Clear();
        prefs().SetString("feature_locale", c.locale);
        OpenDispatcher();
        Frames(2);
        EXPECT_EQ(Label(), c.label);
        EXPECT_TRUE(PanelShown());
        ExpectFetchFailureLogged();
        // The default is shown but not stored. If it were, the English text of the first row would
        // be taken for a stored one and appear again in the Spanish row.
        EXPECT_FALSE(prefs().HasKey("ErrorText"));
        EXPECT_EQ(Scene(), 0);
    }
}

// The language is the locale's part before the region, compared case-sensitively, and a missing
// locale counts as Spanish. When a language occurs twice, the later element wins. When none
// matches, no key is written and no parse error is logged.
TEST_F(DispatcherSceneTest, TextsOfTheUsersLanguageAreStored) {
    struct Case {
        const char* locale;  // nullptr: key missing
        std::string file;
        std::string splash;  // "<missing>": no key written
    } cases[] = {
        {"en-US", TextsFile(TextsElement("en", "EN") + TextsElement("es", "ES")), "SplashText EN"},
        {nullptr, TextsFile(TextsElement("en", "EN") + TextsElement("es", "ES")), "SplashText ES"},
        {"es", TextsFile(TextsElement("es", "first") + TextsElement("es", "second")), "SplashText second"},
        {"EN-US", TextsFile(TextsElement("en", "EN")), "<missing>"},
        {"fr-FR", TextsFile(TextsElement("en", "EN")), "<missing>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(missing)");
        // Needed between rows: a "SplashText" left by an earlier row would hide that the last two
        // write none.
        prefs().DeleteAll();
        SetLocale(c.locale);
        WriteContent(kTextsPath, c.file);
        OpenDispatcher();
        Frames(1);
        EXPECT_EQ(prefs().GetString("SplashText", "<missing>"), c.splash);
        if (c.splash != "<missing>") {
            // "SplashText" has ten characters, so "SplashText EN" leaves " EN" and the expected
            // header is "HeaderText EN". Both keys must come from the same element.
            EXPECT_EQ(prefs().GetString("HeaderText"), "HeaderText" + c.splash.substr(10));
        }
        EXPECT_FALSE(log.Contains("Error parsing Language XML"));
    }
}

// The call itself only stores the address and sets "scene_id" to 0. The scene changes in the next
// frame, when the regular dispatch reads that key, which is why the scene is checked both before
// and after the frame.
TEST_F(DispatcherSceneTest, LoadFacePaintUrlWhilePanelIsUpOpensFacepaintNextFrame) {
    OpenDispatcher();
    Frames(2);
    ASSERT_TRUE(PanelShown());
    dispatcher->LoadFacePaintURL("RMA");
    EXPECT_EQ(prefs().GetString("facepaint_url"), server->BaseUrl() + "/qor/shared/Unity/RMA/UnityAssetBundles/");
    EXPECT_EQ(prefs().GetInt("scene_id", -1), 0);
    EXPECT_TRUE(log.Contains("RMA"));
    EXPECT_EQ(Scene(), 0);
    Frames(1);
    EXPECT_EQ(Scene(), 1);
}

// The code is percent-encoded as a single path segment. In "../../Motm" the slashes become %2F
// while the dots stay, but a code that is just "." or ".." has its dots encoded too. An empty code
// is accepted and leaves an empty folder name.
TEST_F(DispatcherSceneTest, ClubCodeStaysOneFolderOfTheContentHost) {
    const std::string base = server->BaseUrl() + "/qor/shared/Unity/";
    struct Case {
        std::string tricode, folder;
    } cases[] = {
        {"RVL", "RVL"},
        {"../../Motm", "..%2F..%2FMotm"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"RMA?x=1#y", "RMA%3Fx%3D1%23y"},
        {"", ""},
    };
    OpenDispatcher();
    Frames(1);
    // No frame runs inside the loop: each call sets "scene_id" to 0, and the next frame would
    // leave the dispatcher's scene while it is still being used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tricode);
        dispatcher->LoadFacePaintURL(c.tricode);
        EXPECT_EQ(prefs().GetString("facepaint_url"), base + c.folder + "/UnityAssetBundles/");
    }
}

TEST_F(DispatcherSceneTest, EntryPointsLoadSceneAndLoadFacePaint) {
    OpenDispatcher();
    Frames(2);
    // LoadScene takes a "scene_id" value, not a build index: 1 is stored and the next dispatch
    // opens index 3.
    dispatcher->LoadScene(1);
    EXPECT_EQ(prefs().GetInt("scene_id", -1), 1);
    Frames(1);
    EXPECT_EQ(Scene(), 3);

    // The 1 stored above would otherwise make the reopened dispatcher leave in its first frame.
    prefs().SetInt("scene_id", -1);
    OpenDispatcher();
    Frames(2);
    dispatcher->LoadFacePaint();
    EXPECT_TRUE(log.Contains("Loading facepaint.."));
    // Unlike LoadScene, this entry point queues the load at once, so the pending index is already
    // set before a frame runs.
    EXPECT_EQ(engine.pendingSceneIndex(), 1);
    Frames(1);
    EXPECT_EQ(Scene(), 1);
}

// "scene_id" has to be read from the store in each frame. A value remembered from opening, or
// cached by the first connection, would miss what the second connection writes to the same file.
TEST_F(DispatcherSceneTest, HostChangingSceneIdWhileOpenIsObeyedNextFrame) {
    OpenDispatcher();
    Frames(3);
    EXPECT_EQ(Scene(), 0);
    // Another connection, as the host process writes it.
    auto host = engine::PreferencesStore::Open(prefs().File());
    host->SetInt("scene_id", 1);
    Frames(1);
    EXPECT_EQ(Scene(), 3);
}

TEST_F(DispatcherSceneTest, ReturningFromFacepaintDestroysItsSurvivingObjects) {
    // Plays the facepaint scene, leaving three objects that survive scene changes. Two carry the
    // names the dispatcher cleans up, and the third is there to show that others are spared.
    featureBuilder = [](int index) {
        if (index != 1) return;
        for (const char* name : {"AssetBundleManager", "GameManager", "OtherKept"}) {
            auto& go = engine::GameObject::Create(name);
            engine::DontDestroyOnLoad(go);
        }
    };
    prefs().SetInt("scene_id", 0);
    OpenDispatcher();
    Frames(1);
    ASSERT_EQ(Scene(), 1);
    // With the 0 still stored, the returning dispatcher would open facepaint again.
    prefs().SetInt("scene_id", -1);
    prefs().SetInt("from_unity", 1);
    engine.LoadScene(0);
    Frames(1);
    ASSERT_EQ(Scene(), 0);
    // LoadScene built a new dispatcher without going through OpenDispatcher, so the fixture's
    // pointer has to be fetched again.
    dispatcher = engine::GameObject::FindObjectOfType<qorvote::SceneDispatcher>();
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("AssetBundleManager"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("GameManager"), nullptr);
    EXPECT_NE(engine::GameObject::Find("OtherKept"), nullptr);
    // The flag is overwritten after the cleanup, so a later opening does not take itself for
    // another return from facepaint.
    EXPECT_EQ(prefs().GetInt("from_unity", 0), -1);
    EXPECT_TRUE(PanelShown());  // and the dispatch runs as usual
}

TEST_F(DispatcherSceneTest, WithoutFromUnityTheSurvivingObjectsStay) {
    auto& kept = engine::GameObject::Create("GameManager");
    engine::DontDestroyOnLoad(kept);
    prefs().SetInt("from_unity", 0);
    OpenDispatcher();
    Frames(2);
    EXPECT_NE(engine::GameObject::Find("GameManager"), nullptr);
    // The default 9 tells an untouched 0 from a removed key.
    EXPECT_EQ(prefs().GetInt("from_unity", 9), 0);
}

// The order matters: the keys must be reset before the host is called, because the host may close
// the module at once. The fixture's values taken at the moment of the quit call prove it, where
// reading the preferences afterwards would not.
TEST_F(DispatcherSceneTest, BackResetsTheKeysThenAsksTheHostToClose) {
    prefs().SetString("facepaint_url", "https://somewhere/RMA/UnityAssetBundles/");
    OpenDispatcher();
    Frames(2);
    dispatcher->Back();
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(sceneIdAtQuit, -1);
    EXPECT_EQ(facepaintUrlAtQuit, "");
    EXPECT_TRUE(log.Contains("ANDROID QUIT"));
    EXPECT_GE(engine::GC::CollectCount(), 1);
    Frames(2);
    EXPECT_EQ(Scene(), 0);  // "scene_id" -1: the panel stays until the host closes the module
}

TEST_F(DispatcherSceneTest, BackLeavesTheKeysResetWhenTheHostCallFails) {
    // Set up before the dispatcher opens, with the player settings applied but no host activity
    // registered, so the quit call has nothing to reach.
    engine::Device::Setup([&] {  // a bridge without the host activity class
        engine::DeviceSetup s;
        settings.ApplyTo(s);
        s.dataFolder = root / "data";
        return s;
    }());
    // The value 3 opens no feature in this build, so the dispatcher is still there for Back after
    // the frame.
    prefs().SetInt("scene_id", 3);
    prefs().SetString("facepaint_url", "https://somewhere/");
    OpenDispatcher();
    Frames(1);
    dispatcher->Back();
    EXPECT_EQ(quitCalls, 0);
    // The defaults 99 and "<missing>" tell a reset key from a deleted one: both keys must still
    // exist with their reset values.
    EXPECT_EQ(prefs().GetInt("scene_id", 99), -1);
    EXPECT_EQ(prefs().GetString("facepaint_url", "<missing>"), "");
    EXPECT_TRUE(log.Contains("ANDROID QUIT"));
}

// The text is looked up at each call: first the built-in default, then the stored "CameraText"
// without reopening the scene.
TEST_F(DispatcherSceneTest, PermissionErrorShowsTheCameraText) {
    prefs().SetString("feature_locale", "fr-FR");  // no texts of this language: no "CameraText"
    OpenDispatcher();
    Frames(1);
    dispatcher->ShowPermissionError();
    EXPECT_EQ(Label(), "Error!Please try again later");
    prefs().SetString("CameraText", "Allow the camera");
    dispatcher->ShowPermissionError();
    EXPECT_EQ(Label(), "Allow the camera");
    EXPECT_TRUE(PanelShown());
}

TEST_F(DispatcherSceneTest, CurrentActivityComesFromThePlayerClass) {
    auto activity = std::make_shared<engine::JavaObject>("activity", 42);
    engine::Device::Bridge().Register(settings.playerClass).StaticField("currentActivity", activity);
    OpenDispatcher();
    auto result = dispatcher->GetCurrentActivity();
    ASSERT_TRUE(result.ok()) << result.error();
    // Compares pointers, so the very object registered on the bridge must come back, not an equal
    // copy.
    EXPECT_EQ(result.object(), activity);
}

}  // namespace

namespace {

using namespace qvtest;

// Covers the path from a touch through the event system to the button's handler, which the tests
// calling Back directly skip.
TEST_F(DispatcherSceneTest, TappingTheBackButtonOfTheShownPanelGoesBackToTheHost) {
    engine::InputSystem input(engine);
    engine::EventSystem events(engine, input);
    OpenDispatcher();
    Frames(1);
    ASSERT_TRUE(PanelShown());
    auto& back = dispatcher->BackButton->transform();
    engine::Rect r = back.rect();
    // The button's rect is in its local space, so its centre has to be transformed before it can
    // serve as a pointer position.
    engine::Vec3 centre = back.TransformPoint(engine::Vec3{r.center().x, r.center().y, 0});
    input.QueuePointerDown({centre.x, centre.y});
    input.QueuePointerUp({centre.x, centre.y});
    // Press and release are both queued beforehand, and this single frame has to turn them into
    // one click.
    Frames(1);
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(sceneIdAtQuit, -1);
    EXPECT_TRUE(log.Contains("ANDROID QUIT"));
}

// With "scene_id" 0 a feature is about to open and the panel is still hidden. A raycast at the
// Back button's centre must find nothing, or a tap there could send the user back to the host. No
// frame is run, since the first one would already leave the scene.
TEST_F(DispatcherSceneTest, TheHiddenPanelLetsTouchesThrough) {
    engine::InputSystem input(engine);
    engine::EventSystem events(engine, input);
    prefs().SetInt("scene_id", 0);
    OpenDispatcher();  // before the first frame nothing has shown the panel
    auto& back = dispatcher->BackButton->transform();
    engine::Rect r = back.rect();
    engine::Vec3 centre = back.TransformPoint(engine::Vec3{r.center().x, r.center().y, 0});
    EXPECT_EQ(events.Raycast({centre.x, centre.y}), nullptr);
}

}  // namespace
