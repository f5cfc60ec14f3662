/*
 * Follows the entry scene from its first request to the camera scene. The folder address is
 * probed, then the manifest and the package are fetched, the splash is picked by screen shape, and
 * after a two-second wait the camera permission decides between scene 2 and the popup. Failures on
 * the way end on the warning panel. The manager outlives scene loads, so tests that start the
 * entry scene again first destroy it and run a frame. Request counts add up over a whole test,
 * which is how a cached start is told from a download.
 */
#include <gtest/gtest.h>

#include "engine/assets/BundleManager.h"
#include "module/facepaint/Facepaint/GameManager.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using qvtest::FacepaintTest;
using qorvote::GameManager;

// SplashFor is called on the class itself, so this needs neither engine nor server. 40:71 matches
// no listed ratio and takes the default.
TEST(AspectRatio, VariantRatioTextPicksItsSplash) {
    using V = qorvote::Facepaint::GameManager;
    EXPECT_EQ(V::SplashFor("9:16").picture, "assets/images/splash/mobile_splash.png");
    EXPECT_EQ(V::SplashFor("3:4").logLine, "Loading TabletSplash");
    EXPECT_EQ(V::SplashFor("40:71").logLine, "Default");
}

TEST_F(FacepaintTest, ProbeFailingOnAnErrorStatusStartsNoManifestDownload) {
    std::string folder = RealTeam();
    // The fault sits on the folder's own path, the one the probe asks for, so it strikes before
    // the manifest is requested.
    server->SetFault("/gld/Unity/Primora/UnityAssetBundles/Rivellos/",
                     {.kind = devserver::Fault::Kind::Status, .status = 503});
    StartEntry(folder);
    // Ten frames give a wrongly started manifest download time to reach the server; without them
    // the count of 0 below would prove little.
    Frames(10);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(PanelText(), "Please try again later!");
    EXPECT_TRUE(log.Contains("/gld/Unity/Primora/UnityAssetBundles/Rivellos/ doesn't exist: HTTP/1.1 503 Service Unavailable"));
    EXPECT_FALSE(log.Contains("Initializing....."));
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/UnityAssetBundles/Rivellos/Android/Android"), 0);
    // Log lines may carry the path of a request but not the server's base address.
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find(server->BaseUrl()), std::string::npos) << line;
}

TEST_F(FacepaintTest, EmptyAddressAndMissingManifestEndOnTheWarningPanel) {
    // A stored ErrorText replaces the panel's built-in sentence, the one the probe test above
    // sees.
    engine::Device::Preferences().SetString("ErrorText", "Try later");
    PackedTeam("Bare", {{"assets/a.txt", "a"}});
    // Taken away after packing, so the team folder and its package are still there and the
    // manifest is what fails.
    std::filesystem::remove(root / "content/teams/Bare/Android/Android");
    StartEntry(Url("/teams/Bare/"));
    ASSERT_TRUE(FramesUntil([&] { return PanelShown(); }));
    EXPECT_TRUE(log.Contains("Manifest Error"));
    EXPECT_EQ(PanelText(), "Try later");
}

TEST_F(FacepaintTest, PackageWithoutTheChosenSplashEndsOnTheWarningPanel) {
    engine.SetScreenSize(1080, 1920);  // wants splash_iOS_standard.jpg
    // The package holds a splash for another screen shape, so it downloads and opens properly and
    // the failure comes at the picture lookup. That is why the test waits for PackageLoaded first
    // and then looks for the panel.
    std::string folder = PackedTeam("NoSplash", {{"assets/images/splash/splash_tab.jpg", qvtest::PngOf(4, 4, 1, 2, 3)}});
    StartEntry(folder);
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    Frames(2);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(log.Contains("ReportError"));
    EXPECT_TRUE(log.Contains("The package has no readable splash picture assets/images/splash/splash_iOS_standard.jpg"));
    EXPECT_FALSE(log.Contains("Loading Next Scene"));
}

TEST_F(FacepaintTest, SplashFollowsTheScreenShape) {
    // Width over height picks the picture: 1080/1920 is 0.5625, 1080/2340 about 0.46, 1536/2048 is
    // 0.75 and 1080/1800 is 0.6. The last sits exactly on a round value, so it guards the
    // comparison at that edge.
    struct Case {
        int w, h;
        const char* splash;
    } cases[] = {
        {1080, 1920, "splash_ios_standard"},      // 0.5625 (names are listed in lower case)
        {1080, 2340, "splash_iphonex"},           // 6:13
        {1536, 2048, "splash_android_standard"},  // 3:4 tablet
        {1080, 1800, "splash_tab"},               // 3:5, exactly 0.6
    };
    std::string folder = RealTeam();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splash);
        // The manager of the previous case survives the scene load and would win over the new one,
        // keeping its old splash. The first pass has none to destroy; the frame after it lets the
        // destruction take effect.
        if (auto* m = Manager()) engine::Destroy(m->gameObject());
        Frames(1);
        // Size and text are set before the start, since the scene picks its splash and fills its
        // label while it comes up.
        engine.SetScreenSize(c.w, c.h);
        engine::Device::Preferences().SetString("SplashText", "Face it!");
        StartEntry(folder);
        ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
        ASSERT_TRUE(Manager()->_splash);
        EXPECT_EQ(Manager()->_splash->name, c.splash);
        auto* image = engine::GameObject::Find("SplashImage")->GetComponent<engine::Image>();
        // Compares the sprite object itself, so a second copy loaded under the same name would
        // fail.
        EXPECT_EQ(image->sprite, Manager()->_splash);
        EXPECT_EQ(engine::GameObject::FindWithTag("splash")->GetComponent<engine::Text>()->text(), "Face it!");
    }
}

TEST_F(FacepaintTest, CameraPermissionAloneOpensTheCameraScene) {
    engine::Device::Permissions().Set("android.permission.CAMERA", engine::PermissionState::Granted);
    int popups = 0;
    StartEntry(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    // Subscribing now is early enough: the popup or the scene change comes two seconds after the
    // package, as the times below show.
    Manager()->ShowPopUp.Add([&] { ++popups; });
    // 1.9 seconds stops just short of the wait, and 0.3 more makes 2.2, just past it.
    runner.RunFor(1.9);
    EXPECT_EQ(engine.activeSceneIndex(), 1);  // the 2-second wait
    runner.RunFor(0.3);
    EXPECT_EQ(engine.activeSceneIndex(), 2);
    EXPECT_EQ(popups, 0);
    EXPECT_TRUE(log.Contains("Loading next scene since all permission are given"));
    EXPECT_TRUE(Manager());  // kept across the load, with its package
    EXPECT_TRUE(Manager()->asset_bundle);
}

TEST_F(FacepaintTest, NoPermissionRaisesShowPopUpAndLoadsNoScene) {
    engine::Device::Permissions().Set("android.permission.CAMERA", engine::PermissionState::Denied);
    int popups = 0;
    StartEntry(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    Manager()->ShowPopUp.Add([&] { ++popups; });
    // Taken after the entry scene has loaded, so a later rise could come only from a further scene
    // load.
    int loads = engine.sceneLoadCount();
    runner.RunFor(3);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(log.Contains("Showing PopUp"));
    EXPECT_EQ(engine.sceneLoadCount(), loads);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
}

TEST_F(FacepaintTest, SecondStartComesFromTheCacheAndAfterBackDownloadsAgain) {
    std::string folder = RealTeam();
    const std::string package = PackagePath(folder);
    StartEntry(folder);
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    EXPECT_EQ(server->RequestCount(package), 1);

    // Leaving without Back: the dispatcher destroys the kept manager on the next visit.
    engine::Destroy(Manager()->gameObject());
    Frames(1);
    StartEntry(folder);
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    // The count still includes the first start's download, so 1 means that the second start asked
    // the server for no package.
    EXPECT_EQ(server->RequestCount(package), 1);
    EXPECT_EQ(server->RequestCount(ManifestPath(folder, server->BaseUrl())), 2);  // the manifest is never cached

    // Back empties the cache while the manager still holds its package; the next start must
    // therefore download, which brings the count to 2.
    Manager()->Back();
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
    engine::Destroy(Manager()->gameObject());
    Frames(1);
    StartEntry(folder);
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    EXPECT_EQ(server->RequestCount(package), 2);
}

TEST_F(FacepaintTest, BackWithAPackageResetsKeysUnloadsAndClearsTheCache) {
    StartEntry(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    // These references keep the bundle and the sprite reachable after Back has cleared the
    // manager's own, so their state can be checked below.
    engine::ArchivePtr bundle = Manager()->asset_bundle;
    engine::SpritePtr splash = Manager()->_splash;
    ASSERT_TRUE(splash && splash->texture);
    // A value other than -1, so that the check after Back shows a real reset.
    engine::Device::Preferences().SetInt("scene_id", 0);
    Manager()->Back();
    // The fallbacks <missing> and 99 differ from the expected values, so a key that was deleted
    // instead of reset fails here.
    EXPECT_EQ(engine::Device::Preferences().GetString("facepaint_url", "<missing>"), "");
    EXPECT_EQ(engine::Device::Preferences().GetInt("scene_id", 99), -1);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_FALSE(splash->texture);  // released with the package
    EXPECT_FALSE(Manager()->asset_bundle);
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 0);
    EXPECT_EQ(quitCalls, 1);
}

TEST_F(FacepaintTest, BackWithoutAPackageKeepsTheCacheButResetsAndQuits) {
    // A package from an earlier start stays cached.
    StartEntry(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    // Destroying the manager without calling Back leaves the cache filled, which is the state this
    // test needs.
    engine::Destroy(Manager()->gameObject());
    Frames(1);
    // The pattern covers everything under /gld/, so the new start fails and its manager ends up
    // with no package.
    server->SetFault("/gld/*", {.kind = devserver::Fault::Kind::Status, .status = 404});
    StartEntry(Url("/gld/Unity/Primora/UnityAssetBundles/Rivellos/"));
    Frames(3);
    ASSERT_TRUE(PanelShown());
    ASSERT_FALSE(Manager()->asset_bundle);
    Manager()->Back();
    // One version is left: Back clears the cache when the manager holds a package, while the keys
    // and the quit do not depend on it.
    EXPECT_EQ(engine::ArchiveCache::CachedVersionCount(), 1);
    EXPECT_EQ(engine::Device::Preferences().GetString("facepaint_url", "<missing>"), "");
    EXPECT_EQ(engine::Device::Preferences().GetInt("scene_id", 99), -1);
    EXPECT_EQ(quitCalls, 1);
}

TEST_F(FacepaintTest, NewcomerManagerIsDestroyedAndTheFirstKeepsItsPackage) {
    StartEntry(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return PackageLoaded(); }));
    GameManager* first = Manager();
    // Loads the entry scene directly, with the first manager still alive, so the scene brings a
    // second one. The later arrival gives way and Instance still returns the first.
    engine.LoadScene(1);
    Frames(2);
    EXPECT_TRUE(log.Contains("GameManager destroyed!!"));
    EXPECT_EQ(Manager(), first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(FacepaintTest, TeamIdIsStoredAndLogged) {
    // No frames are run before the manager is used: it exists as soon as StartEntry returns,
    // before its package has arrived.
    StartEntry(RealTeam());
    Manager()->SetTeamID("RVL");
    EXPECT_EQ(Manager()->GetTeamID(), "RVL");
    EXPECT_TRUE(log.Contains("Setting Team ID: RVL"));
}

}  // namespace

namespace {

// While the package is on the wire the entry scene shows its bar at the share received; a copy
// from the device's cache shows none.
TEST_F(FacepaintTest, PackageDownloadShowsItsShareOnTheBar) {
    std::string folder = RealTeam();
    // Half of the package at once, then a byte a second: the bar stops at half.
    server->SetFault(PackagePath(folder), {.kind = devserver::Fault::Kind::Trickle, .bytesPerSecond = 1});
    StartEntry(folder);
    auto* bar = engine::GameObject::Find("DownloadProgress");
    ASSERT_TRUE(bar);
    auto* group = bar->GetComponent<engine::CanvasGroup>();
    auto* fillObject = engine::GameObject::Find("Fill");
    auto* fill = fillObject ? fillObject->GetComponent<engine::Image>() : nullptr;
    ASSERT_TRUE(group && fill);
    // The bar is in the scene from the start but transparent until package bytes come in.
    EXPECT_EQ(group->alpha(), 0.0f);
    // The bounds of 0.49 and 0.51 leave room around one half for rounding and for the few bytes
    // that trickle in meanwhile.
    ASSERT_TRUE(FramesWhileInFlightUntil([&] { return group->alpha() == 1.0f && fill->fillAmount >= 0.49f; }));
    EXPECT_LE(fill->fillAmount, 0.51f);
    EXPECT_FALSE(PanelShown());
    // The server stops the trickle; the bar goes with the download.
    server->Stop();
    ASSERT_TRUE(FramesWhileInFlightUntil([&] { return PanelShown(); }, 20));
    // The bar is hidden by the frame after the panel appears, so it gets one more frame before the
    // check.
    Frames(1);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(log.ContainsSubstring("Error: "));
    EXPECT_TRUE(log.ContainsSubstring("(/gld/Unity/Primora/UnityAssetBundles/Rivellos/Android/facepaintbundle)"));
}

}  // namespace
