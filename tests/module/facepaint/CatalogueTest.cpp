/*
 * Checks how a facepaint package becomes the camera scene's row of mask buttons and what those
 * buttons do. A test opens the scene with a team folder, and LoadAssetBundle then creates one
 * button per mask icon, puts pictures and stored texts on the scene's controls and prepares the
 * face layer. A tap goes through MaskIconButton to the catalogue, which swaps the face texture and
 * the sprites of the buttons. The fixture's helpers read it all through
 * LoadAssetBundle::Instance(), so they work only once that scene is open.
 */
#include <gtest/gtest.h>

#include "engine/render/face/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "module/facepaint/LoadAssetBundle.h"
#include "module/facepaint/MaskIconButton.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using qorvote::LoadAssetBundle;
using qvtest::FacepaintTest;
using qvtest::PngOf;

// The path is split at its slashes and the fourth part is cut before its first underscore:
// "assets/images/mask_icons/tiger_icon.png" gives "tiger_icon.png" and then "tiger". Without an
// underscore the extension stays in the name. With a subfolder the fourth part is the folder, so
// the file name plays no role.
TEST(MaskName, IsTheFourthPartCutBeforeItsFirstUnderscore) {
    struct Case {
        const char* icon;
        const char* mask;
    } cases[] = {
        {"assets/images/mask_icons/tiger_icon.png", "tiger"},
        {"assets/images/mask_icons/tiger.png", "tiger.png"},  // its texture would be tiger.png.png
        {"assets/images/mask_icons/set/a_b.png", "set"},
        {"images/mask_icons/x_icon.png", ""},  // no fourth part: no mask
    };
    for (const auto& c : cases) EXPECT_EQ(LoadAssetBundle::MaskNameOf(c.icon), c.mask) << c.icon;
}

class CatalogueTest : public FacepaintTest {
protected:
    // Returns the children in panel order, which the tests rely on when they compare positions
    // with the package's listing.
    std::vector<engine::GameObject*> Buttons() const {
        std::vector<engine::GameObject*> out;
        for (auto* t : Catalogue()->IconScrollPanel->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
    LoadAssetBundle* Catalogue() const { return LoadAssetBundle::Instance(); }
    engine::MeshRenderer* Face() const { return Catalogue()->FaceLayer->GetComponent<engine::MeshRenderer>(); }
    // The selected look is a sprite on the button's target graphic, so this is where selection can
    // be seen.
    static engine::Image* Target(engine::GameObject* g) { return g->GetComponent<engine::Button>()->targetGraphic.get(); }
};

TEST_F(CatalogueTest, RealPackageBuildsOneButtonPerMaskWithTheFirstOnTheFaceLayer) {
    engine::Device::Preferences().SetString("HeaderText", "Paint your face");
    engine::Device::Preferences().SetString("ShareButtonText", "Share it");
    OpenCamera(RealTeam());
    ASSERT_TRUE(Catalogue());
    auto buttons = Buttons();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(buttons.size(), 3u);  // cheeks, crest, stripes, in listing order
    std::vector<std::string> names;
    for (auto* b : buttons) names.push_back(b->GetComponent<qorvote::MaskIconButton>()->maskName);
    EXPECT_EQ(names, (std::vector<std::string>{"cheeks", "crest", "stripes"}));
    // The first button is enlarged from the start, matching the mask already on the face layer.
    EXPECT_EQ(buttons[0]->transform().localScale.x, 1.3f);
    // Before any tap the face layer carries the first mask but stays hidden.
    ASSERT_TRUE(Face()->material.mainTexture);
    EXPECT_EQ(Face()->material.mainTexture->name, "cheeks");
    EXPECT_FALSE(Catalogue()->FaceLayer->activeSelf());
    EXPECT_TRUE(log.Contains("maskName :cheeks"));
    EXPECT_TRUE(log.Contains("Size is :30"));
    EXPECT_EQ(Catalogue()->TopFeatureText->text(), "Paint your face");
    EXPECT_EQ(Catalogue()->ShareButton->GetComponentInChildren<engine::Text>()->text(), "Share it");
    EXPECT_NE(Manager()->HashTagText, "");
    EXPECT_FALSE(Manager()->reloadedAssets);
    // The cover fades out in half a second.
    auto* cover = Catalogue()->BackGroundImage->GetComponent<engine::CanvasGroup>();
    // The cover must let touches through as soon as the fade begins, not only when it has become
    // invisible.
    EXPECT_FALSE(cover->blocksRaycasts());
    runner.RunFor(0.6);
    EXPECT_EQ(cover->alpha(), 0.0f);
}

TEST_F(CatalogueTest, TapSelectsOneMaskResetsTheOthersAndShowsTheFaceLayer) {
    OpenCamera(RealTeam());
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // Calls the click handler directly, so neither raycasts nor the cover play a part in this
    // test.
    auto tap = [](engine::GameObject* b) { b->GetComponent<qorvote::MaskIconButton>()->Button_Click(); };
    tap(buttons[1]);
    EXPECT_TRUE(Catalogue()->FaceLayer->activeSelf());
    EXPECT_EQ(Face()->material.mainTexture->name, "crest");
    EXPECT_EQ(Catalogue()->MaskName, "crest");
    // The selected look is taken from the button's disabled sprite. It is the same sprite for all
    // buttons, as the second tap shows when button 2 ends up with it.
    auto tapLook = buttons[1]->GetComponent<engine::Button>()->spriteState.disabledSprite;
    ASSERT_TRUE(tapLook);
    EXPECT_EQ(Target(buttons[1])->sprite, tapLook);
    tap(buttons[2]);
    // Button 1 has to lose the look it got from the first tap, while button 0, which was never
    // tapped, simply has the default.
    EXPECT_EQ(Target(buttons[1])->sprite, Catalogue()->defaultSprite);
    EXPECT_EQ(Target(buttons[0])->sprite, Catalogue()->defaultSprite);
    EXPECT_EQ(Target(buttons[2])->sprite, tapLook);
    EXPECT_EQ(Face()->material.mainTexture->name, "stripes");
}

// Two kinds of missing picture are told apart: an optional one leaves the scene's sprite alone,
// while a mandatory one, such as the click button's, leaves the image empty.
TEST_F(CatalogueTest, OptionalPicturesKeepTheScenesAndMissingOnesAreEmpty) {
    const std::string png = PngOf(4, 4, 200, 10, 10);
    std::string folder = PackedTeam("Lean", {
        {"assets/images/splash/splash_ios_standard.jpg", png},
        {"assets/images/mask_icons/tiger.png", png},  // its texture tiger.png.png is absent
        {"assets/images/ui/mask_button.png", png},
        {"assets/images/ui/headline_bar.png", png},
    });
    // No share, save or delete picture in the package: the buttons keep the scene's and still
    // take their labels.
    engine::Device::Preferences().SetString("ShareButtonText", "Send");
    engine::Device::Preferences().SetString("SaveButtonText", "Keep");
    engine::Device::Preferences().SetString("DeleteButtonText", "Drop");
    // With the camera granted, the entry scene can go on to the camera scene at index 2 without
    // asking.
    engine::Device::Permissions().Set("android.permission.CAMERA", engine::PermissionState::Granted);
    StartEntry(folder);
    ASSERT_TRUE(FramesUntil([&] { return engine.activeSceneIndex() == 2; }));
    // The marker sprites have to be placed after the scene opens and before the catalogue applies
    // the package's pictures in the following frames. Otherwise the checks below could not tell a
    // kept sprite from a replaced one.
    auto sceneSave = engine::Sprite::Create(engine::Texture::Create(2, 2), "scene save");
    auto sceneCorner = engine::Sprite::Create(engine::Texture::Create(2, 2), "scene corner");
    Catalogue()->SaveButton->GetComponent<engine::Image>()->sprite = sceneSave;
    Catalogue()->TopLeftCornerLogo->sprite = sceneCorner;
    Frames(3);
    EXPECT_EQ(Catalogue()->SaveButton->GetComponent<engine::Image>()->sprite, sceneSave);
    EXPECT_EQ(Catalogue()->ShareButton->GetComponentInChildren<engine::Text>()->text(), "Send");
    EXPECT_EQ(Catalogue()->SaveButton->GetComponentInChildren<engine::Text>()->text(), "Keep");
    EXPECT_EQ(Catalogue()->DeleteButton->GetComponentInChildren<engine::Text>()->text(), "Drop");
    EXPECT_EQ(Catalogue()->TopLeftCornerLogo->sprite, sceneCorner);
    EXPECT_TRUE(Catalogue()->HeadLineLogo->GetComponent<engine::Image>()->sprite);
    EXPECT_FALSE(Catalogue()->ClickButton->GetComponent<engine::Image>()->sprite);  // mandatory, absent
    EXPECT_EQ(Manager()->HashTagText, "");
    auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    // The icon has no underscore, so its mask is called "tiger.png" and the texture looked for is
    // "tiger.png.png", which the package lacks.
    EXPECT_EQ(buttons[0]->GetComponent<qorvote::MaskIconButton>()->maskName, "tiger.png");
    buttons[0]->GetComponent<qorvote::MaskIconButton>()->Button_Click();
    EXPECT_FALSE(Face()->material.mainTexture);  // a missing texture clears the face
    // The layer is switched on by the tap even though there is no texture to show.
    EXPECT_TRUE(Catalogue()->FaceLayer->activeSelf());
}

// Quit reaches Android through the bridge: it reads the player class's "currentActivity" and calls
// moveTaskToBack on it. The object's class name, "activity", must match the name the method is
// registered under.
TEST_F(CatalogueTest, QuitMovesTheTaskToTheBackground) {
    bool movedBack = false;
    engine::Device::Bridge().Register(settings.playerClass).StaticField(
        "currentActivity", engine::JavaValue(std::make_shared<engine::JavaObject>("activity", 1)));
    engine::Device::Bridge().Register("activity").Method("moveTaskToBack", [&](engine::JavaObject&, const engine::JavaArgs& a) {
        // The size is checked first, so the argument is read only when there is exactly one. It
        // must be true, which on Android moves the task back even when the activity is not its
        // root.
        movedBack = a.size() == 1 && std::get<bool>(a[0]);
        return engine::JavaResult{};
    });
    OpenCamera(RealTeam());
    Catalogue()->Quit();
    EXPECT_TRUE(log.Contains("EDITOR CALLING QUIT"));
    EXPECT_TRUE(movedBack);
}

}  // namespace
