// Scene 5 as the builds register it: the shooter list, the upright badge label, the share card's
// shared picture, and the two buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Workers.h"
#include "engine/formats/Image.h"
#include "engine/ui/UiGeometry.h"
#include "engine/systems/UiSystems.h"
#include "module/common/SceneIndices.h"
#include "module/leaderboard/shooter/LeaderBoardScreen.h"
#include "module/results/ShareCardScreen.h"
#include "scenes/Layout.h"
#include "scenes/Scenes.h"
#include "scenes/ThirdFeatureScene.h"
#include "tests/module/ModuleFixture.h"
#include "tests/support/Files.h"

namespace {

using qorvote::LeaderBoardModel;
using qorvote::scenes::Get;

// Degrees between two orientations.
double Between(engine::Quaternion a, engine::Quaternion b) {
    // A quaternion and its negative describe the same orientation, so the sign of the dot product
    // is dropped.
    const double dot = std::fabs(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w);
    // Rounding can lift the dot product slightly above 1, where acos gives NaN, hence the min. The
    // dot product is the cosine of half the angle: for a quarter turn it is about 0.707, acos
    // gives 45 degrees, and doubling gives 90.
    return 2 * std::acos(std::min(1.0, dot)) * 180 / M_PI;
}

class ThirdFeatureSceneTest : public qvtest::ModuleTest {
protected:
    // The screen size and the scene registry must be in place before StartScene, which looks the
    // scene up by its index. The two frames let the scene settle before a test reads it.
    ThirdFeatureSceneTest() {
        engine.SetScreenSize(1080, 1920);
        engine::SceneRegistry scenes;
        qorvote::scenes::AddScenes(scenes);
        engine.SetScenes(std::move(scenes));
        engine.StartScene(qorvote::SceneIndex::ThirdFeature);
        Frames(2);
    }
    engine::GameObject& Root(const char* name) { return *engine::GameObject::Find(name); }
    qorvote::LeaderBoardScreen& Board() { return Get<qorvote::LeaderBoardScreen>(Root("Canvas"), "LeaderBoardScreen"); }
    engine::GameObject& Rows() { return Get(Root("Canvas"), "LeaderBoardScreen/Rows"); }
    // Reads the list back from the label texts as one string per row, in child order. Rank and
    // name are joined without a separator, so the ". " in "1. username1 12" comes from the labels
    // themselves.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (auto* row : Rows().transform().children()) {
            auto text = [&](const char* label) {
                return row->Find(label)->gameObject().GetComponent<engine::Text>()->text();
            };
            out.push_back(text("Rank") + text("UserName") + " " + text("Score"));
        }
        return out;
    }
    void Tap(const char* path) {
        auto& t = Get(Root("Canvas"), path).transform();
        // The centre of the rect is mapped to screen pixels, so the tap goes through the input
        // system like a finger and not straight to the button. Down and up are both queued before
        // the single frame that handles them.
        const engine::Vec2 p = engine::LocalToScreen(t).Apply(t.rect().center());
        ui.input.QueuePointerDown(p);
        ui.input.QueuePointerUp(p);
        Frames(1);
    }

    // Members are built before the constructor body runs, so the UI systems already exist when the
    // scene starts.
    engine::UiSystems ui{engine, true};
};

TEST_F(ThirdFeatureSceneTest, TheListStartsWithTwoPlaceholdersAndIsReplacedAsAWhole) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1. username1 12", "2. username2 12"}));
    struct Case {
        const char* name;
        LeaderBoardModel model;
        std::vector<std::string> shown;
    };
    // The cases run one after another on the same board, so each also checks that the rows before
    // it are gone. In the first, ranks 3, 1, 7 and scores 5, 40, 0 keep the order given: the
    // screen sorts by neither.
    const Case cases[] = {
        {"three in their own order, ranks as given", {{{3, "cy", 5}, {1, "ana", 40}, {7, "bo", 0}}},
         {"3. cy 5", "1. ana 40", "7. bo 0"}},
        {"a second list leaves only its rows", {{{1, "dee", 99}}}, {"1. dee 99"}},
        {"an empty list leaves none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board().SetLeaderBoardScreen.Raise(c.model);
        Frames(1);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Board().leaderDatas.size(), c.model.LeaderDatas.size());
    }
}

TEST_F(ThirdFeatureSceneTest, TheBadgeTurnsAndItsLabelKeepsItsOrientation) {
    auto& badge = Get(Root("Canvas"), "LeaderBoardScreen/Badge").transform();
    auto& label = Get(Root("Canvas"), "LeaderBoardScreen/Badge/Live").transform();
    // Taken once before the turning starts. Every later comparison goes back to it, so a small
    // error per frame that added up over the three seconds would be caught.
    const engine::Quaternion start = label.rotation();
    for (int second = 0; second < 3; ++second) {
        runner.RunFor(1);
        SCOPED_TRACE(second);
        EXPECT_GT(Between(badge.rotation(), start), 1) << "the parent turns";
        EXPECT_LT(Between(label.rotation(), start), 0.05);
    }
    // A turn of the parent from outside the frame is undone in the next frame.
    badge.localEulerAngles.z += 90;
    EXPECT_GT(Between(label.rotation(), start), 80);
    Frames(1);
    EXPECT_LT(Between(label.rotation(), start), 0.05);
}

TEST_F(ThirdFeatureSceneTest, TheSharedPictureIsTheCardAsDrawn) {
    auto& card = Get(Root("Canvas"), "ShareCard");
    auto& shareCard = *card.GetComponent<qorvote::ShareCardScreen>();
    for (const qorvote::ShareCardModel& figures : {qorvote::ShareCardModel{12, 3, 12}, qorvote::ShareCardModel{408, 9, 777}}) {
        SCOPED_TRACE(figures.Score);
        shareCard.SetShareCard.Raise(figures);
        Frames(1);
        // Shared items pile up over the two rounds, so the new one is found by counting from here.
        const size_t before = engine::Device::Share().SharedItems().size();
        Tap("ShareButton");
        engine::Workers::WaitAll();  // the picture is written on a worker
        auto shared = engine::Device::Share().SharedItems();
        ASSERT_EQ(shared.size(), before + 1);
        auto picture = engine::image::Decode(testsupport::ReadFile(shared.back().file));
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->width, int(qorvote::scenes::kShareCardWidth));
        ASSERT_EQ(picture->height, int(qorvote::scenes::kShareCardHeight));

        // What the screen shows of the card, drawn one to one (up to the smoothing of edges that
        // fall between pixels on the screen).
        const engine::Rect onScreen = card.transform().WorldRect();
        auto screen = ui.renderer.ReadPixels(onScreen);
        // Both pictures are walked with one index below, so equal widths are needed for the same
        // index to mean the same pixel.
        ASSERT_EQ(screen.width, picture->width);
        int far = 0, ink = 0;
        for (size_t i = 0; i < screen.rgba.size(); i += 4) {
            int d = 0;
            // The difference of a pixel is the largest one among red, green and blue; alpha is
            // left out.
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(screen.rgba[i + k]) - int(picture->rgba[i + k])));
            // A comparison adds 1 or 0, so this counts the pixels that differ by more than 96 of
            // 255 steps. Smoothed edges may differ a little without counting.
            far += d > 96;
            ink += picture->rgba[i] < 80;  // the dark figures and title on the light card
        }
        const int pixels = picture->width * picture->height;
        // Fewer than 1 pixel in 100 may differ strongly.
        EXPECT_LT(far, pixels / 100);
        // More than 1 pixel in 50 must be dark. Without this, two blank cards would match each
        // other and pass.
        EXPECT_GT(ink, pixels / 50);

        // The figures drawn there are the ones set: the middle third of the card holds "3" or "9".
        const auto& figure = Get<engine::Text>(card, "Figure1");
        EXPECT_EQ(figure.text(), std::to_string(figures.BestStreak));
    }
    // The two pictures differ where the figures differ.
    auto shared = engine::Device::Share().SharedItems();
    // The last two shared items are the pictures of the two rounds. They must differ, or the
    // second share would have sent the picture of the first again.
    auto first = engine::image::Decode(testsupport::ReadFile(shared[shared.size() - 2].file));
    auto second = engine::image::Decode(testsupport::ReadFile(shared.back().file));
    EXPECT_NE(first->rgba, second->rgba);
}

TEST_F(ThirdFeatureSceneTest, BackLeavesThroughTheHostAndPlayAgainOpensTheSceneAfresh) {
    AnswerHostQuit();
    // The list is emptied first, so the two rows counted after Play Again can only come from a
    // newly built scene.
    Board().SetLeaderBoardScreen.Raise(LeaderBoardModel{});
    Tap("LeaderBoardScreen/PlayAgainButton");
    Frames(2);
    // The index was 5 before the tap too, so it only shows that no other scene was opened. The
    // returned placeholders are the proof of a reload.
    EXPECT_EQ(engine.activeSceneIndex(), 5);
    EXPECT_EQ(Shown().size(), 2u) << "placeholders again";
    // Play Again stays inside the module; the host is asked to quit only by the Back button below,
    // and exactly once.
    EXPECT_EQ(quitCalls, 0);

    Tap("LeaderBoardScreen/BackButton");
    EXPECT_EQ(quitCalls, 1);
    EXPECT_EQ(sceneIdAtQuit, -1);
}

}  // namespace
