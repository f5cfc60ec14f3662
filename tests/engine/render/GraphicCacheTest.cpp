// Graphics are drawn once into copies of their own and laid down while their look holds: what
// the screen shows is the same as drawing them afresh, only the work is not done again.
#include "tests/engine/ui/UiFixture.h"

#include "engine/render/GraphicCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace uitest;
using engine::Color;
using engine::Rect;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

engine::TexturePtr Plain(int w, int h, Rgb c) {
    auto t = std::shared_ptr<engine::Texture>(new engine::Texture);
    t->width = w;
    t->height = h;
    for (int i = 0; i < w * h; ++i) t->rgba.insert(t->rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
    return t;
}

}  // namespace

class GraphicCacheTest : public UiTest {
protected:
    GraphicCacheTest() { ui.renderer.SetEnabled(true); }

    Rgb Px(float x, float y) {
        auto img = ui.renderer.ReadPixels({x, y, 1, 1});
        return {img.rgba[0], img.rgba[1], img.rgba[2]};
    }
    long long Made() const { return ui.renderer.graphicCache().copiesMade(); }
    const engine::GraphicCache& cache() const { return ui.renderer.graphicCache(); }
};

TEST_F(GraphicCacheTest, AStillOrMovingPictureIsDrawnOnceAndShowsWhereItIs) {
    auto& img = ImageBox("picture", {100, 100, 200, 200}, nullptr, Color(1, 0, 0));
    img.sprite = engine::Sprite::Create(Plain(4, 4, {255, 255, 255}));
    auto& label = Box("label", {100, 400, 400, 100}).AddComponent<engine::Text>();
    label.SetText("Matchday 3");
    label.fontSize = 40;
    Frames(1);
    const long long made = Made();
    EXPECT_EQ(made, 2);
    Frames(5);
    EXPECT_EQ(Made(), made) << "nothing changed, nothing drawn again";
    EXPECT_EQ(Px(200, 200), (Rgb{255, 0, 0}));

    // Moved, even by a fraction: the same copy at the nearest whole pixel.
    auto& t = img.gameObject().transform();
    for (float x : {300.0f, 450.4f, 451.0f}) {
        t.anchoredPosition = {x, 100};
        Frames(1);
        EXPECT_EQ(Made(), made) << x;
        const float left = std::round(x);
        EXPECT_EQ(Px(left + 1, 150), (Rgb{255, 0, 0})) << x;
        EXPECT_EQ(Px(left - 1, 150), (Rgb{0, 0, 0})) << x;
        EXPECT_EQ(Px(left + 201, 150), (Rgb{0, 0, 0})) << x;
    }

    // A new look (colour, text) is a new copy once.
    img.color = Color(0, 1, 0);
    label.SetText("Matchday 4");
    Frames(3);
    EXPECT_EQ(Made(), made + 2);
    EXPECT_EQ(Px(t.anchoredPosition.x + 100, 150), (Rgb{0, 255, 0}));
}

TEST_F(GraphicCacheTest, TurningPicturesAreDrawnStraightUntilTheyHoldStill) {
    auto& img = ImageBox("card", {400, 800, 300, 100});
    img.sprite = engine::Sprite::Create(Plain(4, 4, {255, 255, 255}));
    auto& t = img.gameObject().transform();
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = {550, 850};
    Frames(1);
    const long long made = Made();
    for (int i = 1; i <= 10; ++i) {
        t.localEulerAngles.z = 9.0f * i;  // a quarter turn in ten frames
        Frames(1);
    }
    EXPECT_LE(Made(), made + 1) << "no copy for each step of a turn";
    // At a quarter turn the card stands upright: 100 wide, 300 tall round its centre.
    EXPECT_EQ(Px(550, 980), (Rgb{255, 255, 255}));
    EXPECT_EQ(Px(650, 850), (Rgb{0, 0, 0}));
    Frames(2);
    EXPECT_EQ(Made(), made + 1) << "holding still: one copy of the turned card";
    EXPECT_EQ(Px(550, 980), (Rgb{255, 255, 255}));
    EXPECT_EQ(Px(650, 850), (Rgb{0, 0, 0}));
}

TEST_F(GraphicCacheTest, AFadeReusesTheCopyAndBlendsAsADirectDrawWould) {
    ImageBox("under", {0, 0, 1080, 1920}, nullptr, Color(0, 0, 1));
    auto& panel = Box("panel", {100, 100, 400, 400});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& img = ImageBox("over", {0, 0, 400, 400}, &panel, Color(1, 0, 0));
    img.sprite = engine::Sprite::Create(Plain(2, 2, {255, 255, 255}));
    Frames(1);
    const long long made = Made();
    for (float a : {0.75f, 0.5f, 0.25f}) {
        group.SetAlpha(a);
        Frames(1);
        const Rgb p = Px(300, 300);
        EXPECT_NEAR(p.r, 255 * a, 1.5) << a;
        EXPECT_NEAR(p.b, 255 * (1 - a), 1.5) << a;
    }
    EXPECT_EQ(Made(), made);
}

TEST_F(GraphicCacheTest, CopiesGoWithTheirGraphicsAndWhenNotDrawn) {
    auto& a = ImageBox("a", {0, 0, 100, 100}, nullptr, Color(1, 0, 0));
    auto& b = ImageBox("b", {200, 0, 100, 100}, nullptr, Color(0, 1, 0));
    a.sprite = b.sprite = engine::Sprite::Create(Plain(2, 2, {255, 255, 255}));
    // An upright plain rectangle keeps no copy: filling it is as quick.
    ImageBox("plain", {400, 0, 100, 100}, nullptr, Color(0, 0, 1));
    Frames(1);
    EXPECT_EQ(Px(450, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(cache().surfaceCount(), 2u);
    engine::Destroy(a.gameObject());
    Frames(2);
    EXPECT_EQ(cache().surfaceCount(), 1u);
    b.gameObject().SetActive(false);
    Frames(int(engine::GraphicCache::kIdleFrames) + 1);
    EXPECT_EQ(cache().surfaceCount(), 0u);
    EXPECT_EQ(cache().bytes(), 0u);
    b.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Px(250, 50), (Rgb{0, 255, 0}));
    // Wholly off the screen: no copy until it shows.
    b.gameObject().transform().anchoredPosition = {2000, 0};
    b.color = Color(1, 1, 0);
    const long long made = Made();
    Frames(2);
    EXPECT_EQ(Made(), made);
    b.gameObject().transform().anchoredPosition = {200, 0};
    Frames(1);
    EXPECT_EQ(Made(), made + 1);
    EXPECT_EQ(Px(250, 50), (Rgb{255, 255, 0}));
}

// In real time changed copies are made on a worker while the frames lay the old copies; every
// change still reaches the screen, each card shows its old look or its new one meanwhile (never
// nothing), and what is shown then is what the virtual clock's frame shows at once.
TEST_F(GraphicCacheTest, InRealTimeManyChangesAtOnceAllShowWithinAFewFrames) {
    constexpr int kCards = 24;
    std::vector<engine::Image*> cards;
    for (int i = 0; i < kCards; ++i) {
        auto& img = ImageBox("card" + std::to_string(i), {float(i % 4) * 270, float(i / 4) * 320, 260, 300}, nullptr,
                             Color(1, 0, 0));
        img.sprite = engine::Sprite::Create(Plain(256, 256, {255, 255, 255}));
        img.gameObject().transform().localEulerAngles.z = 0.5f;  // turned: a copy that costs
        cards.push_back(&img);
    }
    engine.SetRealTime(true);
    Frames(1);
    auto greens = [&] {
        int n = 0;
        for (int i = 0; i < kCards; ++i) n += Px(float(i % 4) * 270 + 130, float(i / 4) * 320 + 150) == Rgb{0, 255, 0};
        return n;
    };
    auto reds = [&] {
        int n = 0;
        for (int i = 0; i < kCards; ++i) n += Px(float(i % 4) * 270 + 130, float(i / 4) * 320 + 150) == Rgb{255, 0, 0};
        return n;
    };
    ASSERT_EQ(reds(), kCards) << "a new picture shows in its first frame";
    for (auto* c : cards) c->color = Color(0, 1, 0);
    // How soon depends on the machine (a slow, instrumented build too): ten seconds of frames.
    int frames = 0;
    while (greens() < kCards && frames < 600) {
        Frames(1);
        ++frames;
        ASSERT_EQ(greens() + reds(), kCards) << "each card shows its old copy until the new one is ready";
    }
    EXPECT_EQ(greens(), kCards);
    Frames(2);
    EXPECT_EQ(greens(), kCards);
}

// A picture that is opaque and fills the whole screen hides what lies under it, which is then not
// laid down, and so does a panel of one opaque colour; only where it truly covers everything (no
// mask, no fade, no transparent pixel or colour, no gap) may the pictures under it be left out. Both clocks: in real time the copies come from the
// worker, and a picture new on the screen still shows in its first frame.
TEST_F(GraphicCacheTest, WhatAnOpaqueFullScreenPictureHidesIsLeftOutAndNothingElse) {
    struct Case {
        const char* name;
        Rect cover;            // the top picture's rect
        bool masked = false;   // inside a mask over the left half
        float alpha = 1;       // its canvas group's alpha
        bool holes = false;    // transparent pixels in its texture (its left column)
        engine::Vec2 probe;    // where the picture under it would show through
        bool underShows;
        bool plain = false;     // a panel of its colour alone, no picture
        float colourAlpha = 1;  // its colour's alpha
    };
    const Case cases[] = {
        {"covers all", {0, 0, 1080, 1920}, false, 1, false, {1079, 500}, false},
        {"a pixel short", {0, 0, 1079, 1920}, false, 1, false, {1079, 500}, true},
        {"in a mask", {0, 0, 1080, 1920}, true, 1, false, {900, 500}, true},
        {"faded", {0, 0, 1080, 1920}, false, 0.5f, false, {500, 500}, true},
        {"with holes", {0, 0, 1080, 1920}, false, 1, true, {10, 500}, true},
        {"a plain panel over all", {0, 0, 1080, 1920}, false, 1, false, {1079, 500}, false, true},
        {"a plain panel a pixel short", {0, 0, 1080, 1919}, false, 1, false, {500, 1919}, true, true},
        {"a plain panel, faded", {0, 0, 1080, 1920}, false, 0.5f, false, {500, 500}, true, true},
        {"a plain panel of a half-clear colour", {0, 0, 1080, 1920}, false, 1, false, {500, 500}, true, true, 0.5f},
        {"a plain panel in a mask", {0, 0, 1080, 1920}, true, 1, false, {900, 500}, true, true},
    };
    for (bool realTime : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (realTime ? ", real time" : ", virtual time"));
            engine.SetRealTime(realTime);
            auto& under = ImageBox("under", {0, 0, 1080, 1920}, nullptr, Color(0, 0, 1));
            under.sprite = engine::Sprite::Create(Plain(4, 4, {255, 255, 255}));
            auto& holder = Box("holder", {0, 0, c.masked ? 540.0f : 1080, 1920});
            if (c.masked) holder.AddComponent<engine::RectMask2D>();
            holder.AddComponent<engine::CanvasGroup>().SetAlpha(c.alpha);
            auto& cover = ImageBox("cover", c.cover, &holder, Color(1, 0, 0, c.colourAlpha));
            auto tex = Plain(4, 4, {255, 255, 255});
            if (c.holes)
                for (size_t i = 3; i < tex->rgba.size(); i += 16) tex->rgba[i] = 0;
            if (!c.plain) cover.sprite = engine::Sprite::Create(tex);
            auto& label = Box("label", {800, 50, 200, 100}).AddComponent<engine::Text>();
            label.SetText("3");
            label.fontSize = 80;
            label.color = Color(0, 1, 0);
            Frames(1);
            EXPECT_EQ(Px(c.probe.x, c.probe.y).b > 0, c.underShows) << Px(c.probe.x, c.probe.y);
            if (!c.holes && c.alpha >= 1 && c.colourAlpha >= 1) {
                EXPECT_EQ(Px(500, 500), (Rgb{255, 0, 0}));
            }
            // What lies on top always shows: the label's stroke somewhere in its box is green.
            auto box = ui.renderer.ReadPixels({800, 50, 200, 100});
            bool green = false;
            for (size_t i = 0; i + 3 < box.rgba.size(); i += 4)
                green |= box.rgba[i] < 60 && box.rgba[i + 1] > 200 && box.rgba[i + 2] < 60;
            EXPECT_TRUE(green);
            // The cover goes: what it hid shows in the next frame.
            holder.SetActive(false);
            Frames(1);
            EXPECT_EQ(Px(500, 500), (Rgb{0, 0, 255}));
            engine::Destroy(under.gameObject());
            engine::Destroy(holder);
            engine::Destroy(label.gameObject());
            Frames(1);
        }
    }
}

// Each frame is drawn again only where it changed; the rest of the framebuffer already holds it.
// A busy scene (a backdrop that changes once, cards that move, turn, fade, change, come, go and
// swap places, a dot that runs across them, a label that counts, a pie that fills, a list
// scrolling in a mask) is checked frame by frame against the same
// frame drawn whole: the same pixels, on both clocks. Once it all holds still nothing is drawn.
TEST_F(GraphicCacheTest, AFrameDrawnWhereItChangedIsTheFrameDrawnWhole) {
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real time" : "virtual time");
        engine.SetRealTime(realTime);
        ui.renderer.SetVerifyDamage(true);
        auto& root = Box("root", {0, 0, 1080, 1920});
        ImageBox("backdrop", {0, 0, 1080, 1920}, &root, Color(0.1f, 0.1f, 0.3f));
        auto& wash = ImageBox("wash", {0, 0, 1080, 1920}, &root, Color(1, 1, 1, 0.35f));
        wash.sprite = engine::Sprite::Create(Plain(8, 8, {200, 120, 40}));
        std::vector<engine::Image*> cards;
        for (int i = 0; i < 6; ++i) {
            auto& card = ImageBox("card" + std::to_string(i), {80.0f + 160 * i, 300, 150, 200}, &root, Color(1, 1, 1));
            card.sprite = engine::Sprite::Create(Plain(16, 16, {uint8_t(40 * i), 200, 90}));
            card.gameObject().transform().pivot = {0.5f, 0.5f};
            cards.push_back(&card);
        }
        auto& dot = ImageBox("dot", {0, 380, 40, 40}, &root, Color(1, 1, 0));
        auto& fade = Box("fade", {100, 700, 300, 300}, &root);
        auto& fadeGroup = fade.AddComponent<engine::CanvasGroup>();
        ImageBox("faded", {0, 0, 300, 300}, &fade, Color(1, 0, 0)).sprite = cards[0]->sprite;
        auto& pie = ImageBox("pie", {600, 700, 300, 300}, &root, Color(0, 1, 1));
        pie.sprite = cards[1]->sprite;
        pie.type = engine::Image::Type::Filled;
        pie.fillMethod = engine::Image::FillMethod::Radial360;
        auto& label = Box("label", {100, 1100, 800, 120}, &root).AddComponent<engine::Text>();
        label.fontSize = 60;
        auto& mask = Box("mask", {100, 1300, 880, 400}, &root);
        mask.AddComponent<engine::RectMask2D>();
        auto& list = Box("list", {0, 0, 880, 1200}, &mask);
        for (int i = 0; i < 6; ++i)
            ImageBox("row" + std::to_string(i), {0, 200.0f * i, 880, 180}, &list, Color(0.2f * i, 0.5f, 1 - 0.15f * i));

        for (int f = 0; f < 90; ++f) {
            label.SetText("Votes " + std::to_string(f / 3));
            for (int i = 0; i < 6; ++i) {
                auto& t = cards[size_t(i)]->gameObject().transform();
                if (i % 3 == 0) t.localEulerAngles.z = 3.0f * std::min(f, 45 + 15 * i);  // turning, then still
                if (i % 3 == 1) t.anchoredPosition = {t.anchoredPosition.x, 300 + 3.3f * f};  // sliding
            }
            dot.gameObject().transform().anchoredPosition = {11.0f * f, 380};  // across the cards
            if (f < 60) {
                fadeGroup.SetAlpha(1 - f / 60.0f);
                pie.fillAmount = f / 60.0f;
                list.transform().anchoredPosition = {0, -7.5f * f};
            }
            if (f == 20) cards[2]->color = Color(1, 0.5f, 0);
            if (f == 25) wash.color = Color(1, 1, 1, 0.5f);  // the backdrop under it all changes
            if (f == 30) cards[5]->gameObject().SetActive(false);
            if (f == 40) cards[5]->gameObject().SetActive(true);
            if (f == 50) cards[4]->gameObject().transform().SetAsLastSibling();  // now over the others
            if (f == 55) cards[3]->gameObject().transform().SetSiblingIndex(2);  // now under the wash
            Frames(1);
        }
        // Nothing moves: in real time the last copies come in, then nothing is drawn.
        for (int i = 0; i < 6; ++i) cards[size_t(i)]->gameObject().SetActive(i % 3 == 2);
        Frames(realTime ? 30 : 2);
        const auto before = ui.renderer.damageStats();
        Frames(5);
        const auto& after = ui.renderer.damageStats();
        EXPECT_EQ(after.unchanged, before.unchanged + 5);
        EXPECT_GT(after.partial, 50) << "most busy frames were drawn only where they changed";
        EXPECT_EQ(after.mismatches, 0);
        engine::Destroy(root);
        Frames(1);
    }
}
