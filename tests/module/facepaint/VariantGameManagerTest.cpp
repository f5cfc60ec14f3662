// The variant content manager: the same download as the full one, with its own splash choice,
// warning label and way out.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/facepaint/Facepaint/GameManager.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using Variant = qorvote::Facepaint::GameManager;
// Shared by all the failure tests: whatever went wrong, the label ends with this text.
constexpr const char* kCheckConnection = "CHECK YOUR CONNECTION\nAND TRY AGAIN.";

// Builds a bare scene around the content manager, holding just the warning panel, the labels and
// the splash image, between two empty scenes. Scene 2 being active therefore means that the
// manager finished and moved on.
class VariantTest : public qvtest::FacepaintTest {
protected:
    // Read when scene 1 is built, so a test has to set it before calling Start.
    bool reload = false;

    VariantTest() {
        engine::SceneRegistry scenes;
        scenes.Add(0, "zero", [] {});
        scenes.Add(1, "variant", [this] {
            auto& warning = engine::GameObject::Create("WarningPanel");
            warning.tag = "warning";
            auto& group = warning.AddComponent<engine::CanvasGroup>();
            // The panel starts invisible and untouchable, so a panel seen later was shown by the
            // manager.
            group.SetAlpha(0);
            group.SetInteractable(false);
            group.SetBlocksRaycasts(false);
            engine::GameObject::Create("ErrorText", &warning).AddComponent<engine::Text>();
            engine::GameObject::Create("AlertText").AddComponent<engine::Text>();
            engine::GameObject::Create("SplashImage").AddComponent<engine::Image>();
            engine::GameObject::Create("GameManager").AddComponent<Variant>().reloadedAssets = reload;
        });
        scenes.Add(2, "two", [] {});
        engine.SetScenes(std::move(scenes));
    }

    std::string Alert() {
        auto* alert = engine::GameObject::Find("AlertText");
        // The label goes away with its scene; the marker keeps a check after a scene change from
        // reading through a null pointer.
        return alert ? alert->GetComponent<engine::Text>()->text() : "<none>";
    }
    void Start(const std::string& folder) {
        // The address must be stored before the scene starts, as the manager takes it from the
        // preferences.
        engine::Device::Preferences().SetString("facepaint_url", folder);
        engine.StartScene(1);
    }
};

TEST_F(VariantTest, GoodPackageOpensTheNextSceneAndBackQuitsLeavingTheKeys) {
    // 1080 x 1920 divided by 120 is 9 x 16, the ratio expected in the log, and it selects the
    // mobile splash.
    engine.SetScreenSize(1080, 1920);
    Start(RealTeam());
    EXPECT_EQ(Alert(), "LOADING..");
    ASSERT_TRUE(FramesUntil([&] { return engine.activeSceneIndex() == 2; }));
    EXPECT_TRUE(log.Contains("9:16"));
    EXPECT_TRUE(log.Contains("Loading Mobilesplash"));
    EXPECT_TRUE(log.Contains("Loading Next Scene"));
    // Scene 2 builds no objects, so an instance found here has survived the change of scene
    // together with its bundle.
    ASSERT_TRUE(Variant::Instance() && Variant::Instance()->asset_bundle);
    Variant::Instance()->SetTeamID("t9");
    EXPECT_EQ(Variant::Instance()->GetTeamID(), "t9");
    EXPECT_TRUE(log.Contains("Setting Team ID: t9"));
    Variant::Instance()->Back();
    EXPECT_TRUE(engine.quitRequested());
    // Quitting leaves the stored address in place, so it is still there at the next start.
    EXPECT_NE(engine::Device::Preferences().GetString("facepaint_url", ""), "");
}

TEST_F(VariantTest, TabletScreenTakesTheTabletSplash) {
    // Both sides divide by 512, which gives 3 x 4 and selects the tablet splash.
    engine.SetScreenSize(1536, 2048);
    Start(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return engine.activeSceneIndex() == 2; }));
    EXPECT_TRUE(log.Contains("3:4"));
    EXPECT_TRUE(log.Contains("Loading TabletSplash"));
}

TEST_F(VariantTest, MissingAddressShowsTheWarningPanel) {
    Start("");
    Frames(3);
    EXPECT_TRUE(log.Contains("facepaint_url is not set"));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Alert(), kCheckConnection);
    EXPECT_FALSE(log.Contains("Initializing....."));
}

TEST_F(VariantTest, MissingManifestShowsTheWarningPanel) {
    PackedTeam("Bare", {{"assets/a.txt", "a"}});
    // The package is written complete and loses its manifest before the start, so the manifest
    // request is what fails.
    std::filesystem::remove(root / "content/teams/Bare/Android/Android");
    Start(Url("/teams/Bare/"));
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Manifest Error"); }));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Alert(), kCheckConnection);
}

TEST_F(VariantTest, PackageWithoutSplashShowsTheWarningPanel) {
    // Manifest and bundle both load here; the failure comes afterwards, when the bundle turns out
    // to hold no splash.
    Start(PackedTeam("Bare", {{"assets/a.txt", "a"}}));
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("ReportError"); }));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Alert(), kCheckConnection);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
}

TEST_F(VariantTest, FailedPackageDownloadChangesOnlyTheLabel) {
    std::string folder = PackedTeam("Bare", {{"assets/a.txt", "a"}});
    // Here the manifest stays and the bundle file goes. Unlike a missing manifest, this leaves the
    // warning panel hidden and changes the label alone.
    std::filesystem::remove(root / "content/teams/Bare/Android/facepaintbundle");
    Start(folder);
    // The wait ends on any change, even the label vanishing, so the exact text is checked
    // separately below.
    ASSERT_TRUE(FramesUntil([&] { return Alert() != "LOADING.."; }));
    EXPECT_TRUE(log.ContainsSubstring("Error: "));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Alert(), kCheckConnection);
}

TEST_F(VariantTest, ReloadedPackageOnlyLogs) {
    reload = true;
    Start(RealTeam());
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("reloadingAssets"); }));
    // The extra frames give an unwanted splash or scene change time to happen before its absence
    // is checked.
    Frames(5);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(log.Contains("Loading Mobilesplash"));
    EXPECT_TRUE(Variant::Instance()->asset_bundle);
}

TEST_F(VariantTest, ASecondManagerIsDestroyed) {
    Start(RealTeam());
    auto* first = Variant::Instance();
    // The newcomer has to give way: after one frame the first manager is still the instance and
    // the only one found.
    engine::GameObject::Create("Other").AddComponent<Variant>();
    Frames(1);
    EXPECT_EQ(Variant::Instance(), first);
    EXPECT_TRUE(log.Contains("Game Manager Destoryed............"));
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<Variant>().size(), 1u);
}

}  // namespace
