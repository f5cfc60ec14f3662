/*
 * Drives the team picker from division choice to the next scene against a local server, checking
 * what is requested, stored on the device, shown and written to the preferences. A test first
 * writes a division's list and logos as server content, then opens the scene, selects a division
 * and continues. Each load reads the list, places one button per team and keeps the downloaded
 * logos under the data folder; a tapped button then writes the address that the following scene
 * uses. Loads add to the buttons already placed, so the expected counts grow within a test.
 */
#include <gtest/gtest.h>

#include "engine/ui/RawImage.h"
#include "module/facepaint/DivisionSelector.h"
#include "module/facepaint/TeamLogoButton.h"
#include "module/common/SceneIndices.h"
#include "scenes/TeamPickerScene.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using qorvote::DivisionSelector;
using qvtest::PngOf;
namespace fs = std::filesystem;

class PickerTest : public qvtest::ModuleTest {
protected:
    // The picker build's scenes replace the engine's registry before any test starts one; in this
    // build the picker is scene 0 and the content download scene 1.
    PickerTest() {
        engine::SceneRegistry scenes;
        qorvote::scenes::AddPickerBuild(scenes);
        engine.SetScenes(std::move(scenes));
    }
    void Open() {
        engine.StartScene(qorvote::SceneIndex::TeamPicker);
        picker = engine::GameObject::FindObjectOfType<DivisionSelector>();
        // A fatal assertion in a helper returns only from the helper, so a test would carry on
        // with an empty picker after this failure.
        ASSERT_TRUE(picker);
    }
    void WriteDivision(const std::string& division, const std::vector<std::string>& teams) {
        std::string list;
        for (size_t i = 0; i < teams.size(); ++i) {
            // Numbers are padded to two digits: the first team becomes 01_Rivellos_logo.png, the
            // tenth starts with 10_. The same string serves as list entry and file name, so the
            // two cannot drift apart.
            std::string line = (i < 9 ? "0" : "") + std::to_string(i + 1) + "_" + teams[i] + "_logo.png";
            // The line break goes before each entry but the first, which leaves no empty last line
            // to be read as a team.
            list += (i ? "\n" : "") + line;
            WriteContent("gld/Unity/Primora/" + division + "/" + line, PngOf(8, 8, 30, 60, 90));
        }
        WriteContent("gld/Unity/Primora/" + division + "/teams.txt", list);
    }
    std::vector<engine::GameObject*> Logos(int division) const {
        std::vector<engine::GameObject*> out;
        // Division 0 is Cobalt and any other number means 123, the same split as in LoadDivision.
        auto& content = division == 0 ? picker->PrimoraCobaltScrollContent : picker->Primora123ScrollContent;
        for (auto* t : content->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    // Picks the division, loads its `count` logos and lets the panels fade.
    bool LoadDivision(int division, size_t count) {
        division == 0 ? picker->ClickPrimoraCobaltButton() : picker->ClickPrimora123Button();
        picker->ClickDivisionContinue();
        // The count is the total of buttons under the content, not the number added by this load,
        // so this helper suits the first load of a test.
        bool placed = FramesUntil([&] { return Logos(division).size() == count; });
        runner.RunFor(1.5);
        return placed;
    }
    engine::Ref<DivisionSelector> picker;
};

TEST_F(PickerTest, DivisionContinueWithoutADivisionDoesNothing) {
    Open();
    // No division button was clicked, so selectID is still -1 and no list may be requested, even
    // after thirty frames.
    picker->ClickDivisionContinue();
    Frames(30);
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/PrimoraCobalt/teams.txt"), 0);
    EXPECT_EQ(picker->selectID, -1);
}

TEST_F(PickerTest, LogosComeFromTheNetworkOnceAndThenFromTheDevice) {
    WriteDivision("PrimoraCobalt", {"Rivellos", "Montalba"});
    Open();
    ASSERT_TRUE(LoadDivision(0, 2));
    ASSERT_EQ(Logos(0).size(), 2u);
    EXPECT_EQ(Logos(0)[0]->name, "Rivellos");
    EXPECT_EQ(picker->teamIconCountCobalt, 2);
    EXPECT_EQ(Logos(0)[0]->GetComponent<qorvote::TeamLogoButton>()->TeamButton->texture->width, 8);
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/PrimoraCobalt/01_Rivellos_logo.png"), 1);
    std::string saved = (root / "data" / "Rivellos").string();
    // The log shows the path with backslashes, so the expected text is converted before the
    // comparison.
    std::replace(saved.begin(), saved.end(), '/', '\\');
    EXPECT_TRUE(log.Contains("Saved Data to: " + saved));
    // The team panel fades in over the division panel.
    EXPECT_EQ(picker->PrimoraCobaltTeamSelector->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(picker->gameObject().GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);

    // A stored logo makes no request.
    picker->ClickDivisionContinue();
    // The second load appends its two buttons to the two already there, hence four, while the
    // request counts below stay at one.
    ASSERT_TRUE(FramesUntil([&] { return Logos(0).size() == 4; }));
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/PrimoraCobalt/01_Rivellos_logo.png"), 1);
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/PrimoraCobalt/02_Montalba_logo.png"), 1);
    EXPECT_TRUE(log.ContainsSubstring("Loaded Data from: "));
}

TEST_F(PickerTest, HostileTeamNameStaysInsideTheDataFolder) {
    // On the server the first pair of dots cancels the segment 01_.. and the second cancels
    // Primora123, so the address ends at gld/Unity/Primora/escape_logo.png. That makes the
    // download succeed, and the storing of the file is really exercised.
    const std::string line = "01_../../../escape_logo.png";
    WriteContent("gld/Unity/Primora/Primora123/teams.txt", line);
    // The logo address's dot segments resolve on the host; the picture is there.
    WriteContent("gld/Unity/Primora/escape_logo.png", PngOf(8, 8, 30, 60, 90));
    Open();
    picker->ClickPrimora123Button();
    picker->ClickDivisionContinue();
    ASSERT_TRUE(FramesUntil([&] { return Logos(1).size() == 1; }));
    Frames(2);
    EXPECT_FALSE(fs::exists(root / "escape"));
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape"));
    auto path = picker->LogoPathOf("../../../escape");
    ASSERT_TRUE(path);
    // The parent being exactly the data folder shows that the whole team name was turned into a
    // single file name.
    EXPECT_EQ(fs::path(*path).parent_path(), root / "data");
    EXPECT_TRUE(fs::exists(*path));
    // The tap's address keeps the name as one path segment.
    Logos(1)[0]->GetComponent<qorvote::TeamLogoButton>()->ButtonClicked();
    std::string url = engine::Device::Preferences().GetString("facepaint_url", "");
    EXPECT_EQ(url.find("/../"), std::string::npos) << url;
    EXPECT_EQ(url.substr(url.size() - 1), "/");
}

TEST_F(PickerTest, TapWritesTheContentAddressAndContinueOpensTheNextScene) {
    WriteDivision("PrimoraCobalt", {"Rivellos", "Montalba"});
    Open();
    // Without a chosen team there is no address for the next scene, so the button must leave scene
    // 0 active.
    picker->ClickTeamContinueButton();  // no tap yet: stays
    Frames(2);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    ASSERT_TRUE(LoadDivision(0, 2));
    auto logos = Logos(0);
    auto* first = logos[0]->GetComponent<qorvote::TeamLogoButton>();
    auto* second = logos[1]->GetComponent<qorvote::TeamLogoButton>();
    first->ButtonClicked();
    first->ButtonClicked();  // a second tap keeps its mark
    EXPECT_TRUE(first->TeamSelectedIcon->activeSelf());
    EXPECT_EQ(engine::Device::Preferences().GetString("facepaint_url", ""),
              settings.staticContentHost + "/gld/Unity/Primora/UnityAssetBundles/Rivellos/");
    second->ButtonClicked();
    // Selection is exclusive: tapping the second logo clears the first one's mark and overwrites
    // the stored address.
    EXPECT_FALSE(first->TeamSelectedIcon->activeSelf());
    EXPECT_TRUE(second->TeamSelectedIcon->activeSelf());
    EXPECT_EQ(engine::Device::Preferences().GetString("facepaint_url", ""),
              settings.staticContentHost + "/gld/Unity/Primora/UnityAssetBundles/Montalba/");
    picker->ClickTeamContinueButton();
    Frames(1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);  // the content download scene of the picker build
}

TEST_F(PickerTest, ScrollBoundsKeepTheListInPlace) {
    struct Case {
        // Each case starts the list at height `from` and expects OnScrollChange to leave it at
        // `to`. With seven logos 500 is pulled back to 400, 100 is raised to 250 and 300 stays;
        // with a single logo 300 goes to 0.
        int logos;
        float height, from, to;
    } cases[] = {
        {7, 250, 500, 400}, {7, 250, 100, 250}, {7, 250, 300, 300}, {1, 250, 300, 0}, {1, 250, 100, 250},
    };
    Open();
    // Division and logo count are set by hand, so the bounds are tested without any download.
    picker->selectID = 0;
    auto& content = picker->PrimoraCobaltScrollContent->transform();
    for (const auto& c : cases) {
        picker->teamIconCountCobalt = c.logos;
        ASSERT_EQ(picker->TeamLogoHeight(), c.height);
        content.SetLocalPosition({12, c.from, 0});
        picker->OnScrollChange();
        EXPECT_EQ(content.localPosition().y, c.to) << c.logos << " logos from " << c.from;
        // The x of 12 is an arbitrary non-zero value that shows the correction touches y alone.
        EXPECT_EQ(content.localPosition().x, 12);
    }
    Frames(1);  // the measuring copy goes at the end of a frame
}

TEST_F(PickerTest, FailedLogoDownloadPlacesAButtonButKeepsNoCopy) {
    WriteDivision("PrimoraCobalt", {"Rivellos", "Montalba"});
    // The fault is served once, so the first load gets a 503 for this logo and the second load
    // gets the picture.
    server->SetFault("/gld/Unity/Primora/PrimoraCobalt/01_Rivellos_logo.png",
                     {.kind = devserver::Fault::Kind::Status, .status = 503, .times = 1});
    Open();
    // Two buttons are still expected: a failed logo keeps its place in the list, so the team can
    // be seen and chosen.
    ASSERT_TRUE(LoadDivision(0, 2));
    EXPECT_FALSE(fs::exists(root / "data" / "Rivellos"));
    EXPECT_TRUE(fs::exists(root / "data" / "Montalba"));
    // The next load asks for the failed logo again and keeps it this time.
    picker->ClickDivisionContinue();
    ASSERT_TRUE(FramesUntil([&] { return Logos(0).size() == 4; }));
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/PrimoraCobalt/01_Rivellos_logo.png"), 2);
    EXPECT_EQ(server->RequestCount("/gld/Unity/Primora/PrimoraCobalt/02_Montalba_logo.png"), 1);
    EXPECT_TRUE(fs::exists(root / "data" / "Rivellos"));
    // Index 2 is the first button of the second load, Rivellos again, now with the real picture, 8
    // pixels wide.
    EXPECT_EQ(Logos(0)[2]->GetComponent<qorvote::TeamLogoButton>()->TeamButton->texture->width, 8);
}

TEST_F(PickerTest, FailedListLogsAndLeavesThePanels) {
    // No division was written, so the request for teams.txt is answered with 404.
    Open();
    picker->ClickPrimoraCobaltButton();
    picker->ClickDivisionContinue();
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("HTTP/1.1 404 Not Found"); }));
    // The division panel stays fully visible, so the user can try again from where they were.
    EXPECT_EQ(picker->gameObject().GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

}  // namespace
