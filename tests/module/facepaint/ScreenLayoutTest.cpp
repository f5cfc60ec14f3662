// What the facepaint screens show, on each screen shape the module meets: the scene's texts and
// logos stay clear of the text the package's own pictures carry, and the picker shows its choice.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "module/facepaint/DivisionSelector.h"
#include "module/facepaint/LoadAssetBundle.h"
#include "scenes/TeamPickerScene.h"
#include "tests/module/facepaint/FacepaintFixture.h"

namespace {

using engine::Rect;

struct Shape {
    int width, height;
};
const Shape kShapes[] = {{1080, 1920}, {1125, 2436}, {1536, 2048}, {1080, 1800}};

bool RowsOverlap(const Rect& a, float bottom, float top) { return a.y < top && a.y + a.height > bottom; }

// The displayed rectangle of a picture fitted inside `box` (preserve aspect, centred).
Rect Fitted(const Rect& box, float pictureWidth, float pictureHeight) {
    float scale = std::min(box.width / pictureWidth, box.height / pictureHeight);
    float w = pictureWidth * scale, h = pictureHeight * scale;
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

class ScreenLayoutTest : public qvtest::FacepaintTest {};

// The sample splash pictures carry the club's hashtag line with its baseline at nine tenths of
// their height, in letters a twentieth of their width high; the splash label sits clear of it.
TEST_F(ScreenLayoutTest, TheSplashTextStaysClearOfThePicturesHashtagLine) {
    const std::string folder = RealTeam();
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        engine.SetScreenSize(shape.width, shape.height);
        StartEntry(folder);
        auto* image = engine::GameObject::Find("SplashImage")->GetComponent<engine::Image>();
        ASSERT_TRUE(FramesUntil([&] { return image->sprite && image->sprite->texture; }));
        const auto& texture = *image->sprite->texture;
        Rect picture = Fitted(image->gameObject().transform().WorldRect(), float(texture.width), float(texture.height));
        const float letters = 0.05f * picture.width, baseline = picture.y + 0.1f * picture.height;
        Rect label = engine::GameObject::FindWithTag("splash")->transform().WorldRect();
        // The label's own line, centred in its box, is what must not touch the hashtags.
        const float line = 44 * 1.2f, middle = label.y + label.height / 2;
        EXPECT_FALSE(RowsOverlap({label.x, middle - line / 2, label.width, line}, baseline - 0.3f * letters,
                                 baseline + letters));
        engine::Destroy(*engine::GameObject::Find("GameManager"));
        Frames(1);
    }
}

// The frame picture of the sample packages holds the team's name in its top bar and the hashtag
// line in its bottom bar, each 140 / 1280 of its height; the corner logos sit between them.
TEST_F(ScreenLayoutTest, TheCornerLogosStayClearOfTheFramesBars) {
    const std::string folder = RealTeam();
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        engine.SetScreenSize(shape.width, shape.height);
        OpenCamera(folder);
        auto* catalogue = qorvote::LoadAssetBundle::Instance();
        ASSERT_TRUE(catalogue);
        Rect frame = catalogue->TeamFrame->transform().WorldRect();
        const float bar = frame.height * 140 / 1280;
        for (auto* corner : {catalogue->TopLeftCornerLogo.get(), catalogue->BottomLeftCornerLogo.get(),
                             catalogue->BottomRightCornerLogo.get(), catalogue->TopRightCornerLogo.get()}) {
            Rect r = corner->gameObject().transform().WorldRect();
            EXPECT_FALSE(RowsOverlap(r, frame.y, frame.y + bar)) << corner->gameObject().name;
            EXPECT_FALSE(RowsOverlap(r, frame.y + frame.height - bar, frame.y + frame.height)) << corner->gameObject().name;
        }
        engine::Destroy(*engine::GameObject::Find("GameManager"));  // kept across loads
        engine.StartScene(0);
        Frames(1);
    }
}

class PickerLayoutTest : public qvtest::ModuleTest {
protected:
    PickerLayoutTest() {
        engine::SceneRegistry scenes;
        qorvote::scenes::AddPickerBuild(scenes);
        engine.SetScenes(std::move(scenes));
    }
    static engine::SpritePtr Shown(const engine::Ref<engine::GameObject>& division) {
        return division->GetComponent<engine::Image>()->sprite;
    }
};

// A tap on a division gives it its chosen look and the other its not-chosen look; the screen has
// a title and the exit button says what it is.
TEST_F(PickerLayoutTest, TheChosenDivisionShowsAndEveryControlSaysWhatItIs) {
    engine.StartScene(qorvote::SceneIndex::TeamPicker);
    auto* picker = engine::GameObject::FindObjectOfType<qorvote::DivisionSelector>();
    ASSERT_TRUE(picker);
    const auto cobaltAtStart = Shown(picker->PrimoraCobaltDivision), d123AtStart = Shown(picker->Primora123Division);
    picker->ClickPrimoraCobaltButton();
    const auto cobaltChosen = Shown(picker->PrimoraCobaltDivision), d123NotChosen = Shown(picker->Primora123Division);
    ASSERT_TRUE(cobaltChosen && d123NotChosen);
    EXPECT_NE(cobaltChosen, cobaltAtStart);
    EXPECT_NE(d123NotChosen, d123AtStart);
    picker->ClickPrimora123Button();
    EXPECT_NE(Shown(picker->Primora123Division), d123NotChosen);
    EXPECT_NE(Shown(picker->PrimoraCobaltDivision), cobaltChosen);

    auto* exit = engine::GameObject::Find("ExitButton");
    ASSERT_TRUE(exit);
    auto* exitLabel = exit->GetComponentInChildren<engine::Text>();
    ASSERT_TRUE(exitLabel);
    EXPECT_FALSE(exitLabel->text().empty());
    auto* title = engine::GameObject::Find("DivisionPanel")->transform().Find("Title");
    ASSERT_TRUE(title);
    EXPECT_FALSE(title->gameObject().GetComponent<engine::Text>()->text().empty());
}

}  // namespace
