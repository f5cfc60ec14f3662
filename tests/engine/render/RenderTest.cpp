/*
 * Checks the software path from UI objects to pixels: what a frame draws, how it is read back, and
 * how it is saved as PNG or JPEG. Tests build boxes on a 400 x 600 screen, run frames through the
 * fixture, and then sample the framebuffer, which holds the last drawn frame until another is
 * drawn. A change to an object therefore shows only after a further frame. Screen coordinates
 * start at the lower left, but images store their top row first, so a row r of a read-back with
 * lower edge y and height h is screen line y + h - 1 - r.
 */
#include "tests/engine/ui/UiFixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/base/Files.h"
#include "engine/core/Routine.h"
#include "engine/render/Snapshot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace uitest;
using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// Alpha is left out on purpose of comparisons; tests that care about it look at the raw bytes. The
// defaulted equality and the stream operator let EXPECT_EQ compare and print colours.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The tolerance is per channel and absorbs rounding in blending: half of 255 is 127.5 and may end
// up as 127 or 128.
bool Near(Rgb a, Rgb b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Row 0 is the top of the image, unlike the y of a screen rectangle. The caller keeps x and row in
// range; an empty image has no pixel to read.
Rgb At(const engine::image::Image& img, int x, int row) {
    const uint8_t* p = img.rgba.data() + (size_t(row) * img.width + x) * 4;
    return {p[0], p[1], p[2]};
}

engine::TexturePtr Quad() {
    // Top-left red, top-right green, bottom-left blue, bottom-right white (rows from the top).
    auto t = engine::Texture::Create(2, 2, "quad");
    t->SetPixel(0, 0, Color(1, 0, 0));
    t->SetPixel(1, 0, Color(0, 1, 0));
    t->SetPixel(0, 1, Color(0, 0, 1));
    t->SetPixel(1, 1, Color(1, 1, 1));
    return t;
}

}  // namespace

class RenderTest : public UiTest {
protected:
    RenderTest() {
        engine.SetScreenSize(400, 600);
        ui.renderer.SetEnabled(true);
    }
    // Takes y from the bottom of the screen. The read-back is a single pixel, so its row order
    // does not matter here.
    Rgb Px(int x, int y) { return At(ui.renderer.ReadPixels({float(x), float(y), 1, 1}), 0, 0); }
    // Counts pixels brighter than half inside a screen rect.
    int Ink(Rect r) {
        auto img = ui.renderer.ReadPixels(r);
        int n = 0;
        // Looks at the red byte alone, which is enough for white text on a dark ground; pure green
        // or blue would count as no ink.
        for (size_t i = 0; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
        return n;
    }
};

TEST_F(RenderTest, TheSceneDrawsWithAlphaRotationAndFill) {
    // Grey 64 lies under everything, so a sample that still reads (64, 64, 64) proves that nothing
    // was drawn there.
    ui.renderer.AddBackground([](engine::DrawContext& dc) { dc.FillRect({0, 0, 400, 600}, Color::FromBytes(64, 64, 64)); });
    ImageBox("red", {0, 0, 100, 100}, nullptr, Color(1, 0, 0));
    auto& half = Box("half", {100, 0, 100, 100});
    half.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    auto& blue = ImageBox("blue", {0, 0, 100, 100}, &half, Color(0, 0, 1));
    // Nested groups multiply: 0.5 x 0.5.
    auto& quarter = Box("quarter", {0, 50, 50, 50}, &blue.gameObject());
    // White at 0.25 over the blended blue (32, 32, 160) gives 0.25 * 255 + 0.75 * 32 = 88 for red
    // and green, and 0.25 * 255 + 0.75 * 160 = 184 for blue.
    quarter.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
    ImageBox("white", {0, 0, 50, 50}, &quarter, Color(1, 1, 1));
    ImageBox("under", {200, 0, 100, 100}, nullptr, Color(1, 1, 1));
    // Same rectangle as the box before it; being created later, it is drawn on top: half green
    // over white is (128, 255, 128).
    ImageBox("over", {200, 0, 100, 100}, nullptr, Color(0, 1, 0, 0.5f));

    auto& hfill = ImageBox("hfill", {0, 100, 200, 100}, nullptr, Color(1, 1, 0));
    hfill.type = engine::Image::Type::Filled;
    // Fills x 0 to 100 of the 200-wide box, so the samples at x 50 and x 150 fall on either side
    // of the edge.
    hfill.fillAmount = 0.5f;
    auto& vfill = ImageBox("vfill", {300, 0, 100, 100}, nullptr, Color(1, 0, 1));
    vfill.type = engine::Image::Type::Filled;
    vfill.fillMethod = engine::Image::FillMethod::Vertical;
    vfill.fillOrigin = 1;  // from the top
    // The top quarter of y 0 to 100 is y 75 to 100: the sample at y 90 is filled and the one at y
    // 60 is not.
    vfill.fillAmount = 0.25f;
    auto& pie = ImageBox("pie", {200, 100, 100, 100}, nullptr, Color(0, 1, 1));
    pie.type = engine::Image::Type::Filled;
    pie.fillMethod = engine::Image::FillMethod::Radial360;
    pie.fillOrigin = 2;  // from the top, clockwise: the upper-right quarter
    pie.fillAmount = 0.25f;

    auto& turn = Box("turn", {300, 400, 0, 0});
    // The parent has no size, so the bar turns about (300, 400). The sample (330, 430) is 42 units
    // along the diagonal, within the bar's half length of 50; (340, 400) is 28 units off its axis,
    // beyond the half height of 10.
    turn.transform().localEulerAngles = {0, 0, 45};
    auto& bar = ImageBox("bar", {-50, -10, 100, 20}, &turn, Color(1, 1, 1));
    (void)bar;
    auto& grow = Box("grow", {100, 400, 0, 0});
    // Doubling makes the 20-unit dot cover 80 to 120 across and 380 to 420 up. The sample (115,
    // 415) would miss an unscaled dot, which ends at 110.
    grow.transform().localScale = {2, 2, 1};
    ImageBox("dot", {-10, -10, 20, 20}, &grow, Color(1, 0.5f, 0));

    ImageBox("sprite", {0, 200, 100, 100}).sprite = engine::Sprite::Create(Quad());
    auto& raw = Box("raw", {100, 200, 100, 100}).AddComponent<engine::RawImage>();
    raw.texture = Quad();
    // The uv origin is the lower left, although SetPixel counts rows from the top.
    raw.uvRect = {0.5f, 0, 0.5f, 0.5f};  // the lower-right texel: white
    raw.color = Color(1, 0, 0);           // tinted red

    auto& hidden = Box("hidden", {200, 200, 100, 100});
    hidden.AddComponent<engine::CanvasGroup>().SetAlpha(0);
    ImageBox("invisible", {0, 0, 100, 100}, &hidden, Color(1, 1, 1));
    auto& view = Box("view", {300, 200, 50, 50});
    // The child is 100 x 100 and the mask 50 x 50: (370, 270) is inside the child but outside the
    // mask, so the grey there comes from clipping.
    view.AddComponent<engine::RectMask2D>();
    ImageBox("clipped", {0, 0, 100, 100}, &view, Color(1, 1, 1));

    // One frame draws the whole scene; the cases below only read it back.
    Frames(1);
    struct Case {
        const char* what;
        int x, y;
        Rgb expected;
    } cases[] = {
        {"opaque image", 50, 50, {255, 0, 0}},
        {"group alpha 0.5", 150, 20, {32, 32, 160}},            // blue at 0.5 over grey 64
        {"nested groups 0.25", 120, 70, {88, 88, 184}},         // white at 0.25 over the blue above
        {"colour alpha over white", 250, 50, {128, 255, 128}},
        {"horizontal fill, filled half", 50, 150, {255, 255, 0}},
        {"horizontal fill, empty half", 150, 150, {64, 64, 64}},
        {"vertical fill from the top", 350, 90, {255, 0, 255}},
        {"vertical fill below its amount", 350, 60, {64, 64, 64}},
        {"radial fill, upper right", 275, 175, {0, 255, 255}},
        {"radial fill, upper left", 225, 175, {64, 64, 64}},
        {"radial fill, lower right", 275, 125, {64, 64, 64}},
        {"turned bar, on the diagonal", 330, 430, {255, 255, 255}},
        {"turned bar, off the diagonal", 340, 400, {64, 64, 64}},
        {"scaled dot, inside twice its size", 115, 415, {255, 128, 0}},
        {"scaled dot, outside", 125, 400, {64, 64, 64}},
        {"sprite, upper-left texel", 5, 295, {255, 0, 0}},
        {"sprite, upper-right texel", 95, 295, {0, 255, 0}},
        {"sprite, lower-left texel", 5, 205, {0, 0, 255}},
        {"raw image uv part, tinted", 150, 250, {255, 0, 0}},
        {"group alpha 0 draws nothing", 250, 250, {64, 64, 64}},
        {"mask, inside", 320, 220, {255, 255, 255}},
        {"mask, clipped", 370, 270, {64, 64, 64}},
        {"background behind the UI", 390, 590, {64, 64, 64}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Px(c.x, c.y), c.expected)) << c.what << ": " << Px(c.x, c.y);
}

// The clear colour goes down with the first background draw; only a whole opaque picture in the
// frame's own form (a camera's) stands in for it.
TEST_F(RenderTest, TheClearColourLiesUnderEveryBackgroundButAWholeOpaquePicture) {
    ui.renderer.clearColor = Color::FromBytes(0, 0, 200);
    const Rgb clear{0, 0, 200};
    // Premultiplied ARGB words: opaque grey, and half-transparent black.
    const std::vector<uint32_t> grey(400 * 600, 0xFF404040u), halfBlack(400 * 600, 0x80000000u);
    struct Case {
        const char* what;
        std::function<void(engine::DrawContext&)> draw;
        Rgb left, right;  // at (50, 300) and (350, 300)
    };
    const Case cases[] = {
        {"nothing drawn", [](engine::DrawContext&) {}, clear, clear},
        {"half filled", [](engine::DrawContext& dc) { dc.FillRect({0, 0, 200, 600}, Color::FromBytes(200, 0, 0)); },
         {200, 0, 0}, clear},
        {"opaque picture", [&](engine::DrawContext& dc) { dc.DrawFramePixels(grey.data(), true); }, {64, 64, 64},
         {64, 64, 64}},
        {"see-through picture", [&](engine::DrawContext& dc) { dc.DrawFramePixels(halfBlack.data(), false); },
         {0, 0, 100}, {0, 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = ui.renderer.AddBackground(c.draw);
        Frames(1);
        EXPECT_TRUE(Near(Px(50, 300), c.left)) << Px(50, 300);
        EXPECT_TRUE(Near(Px(350, 300), c.right)) << Px(350, 300);
        // Without this the next case would be drawn together with this one's background.
        ui.renderer.RemoveBackground(id);
    }
}

TEST_F(RenderTest, LabelsDrawInTheirRectAndBoldHasMoreInk) {
    auto& normal = Box("normal", {0, 400, 400, 100}).AddComponent<engine::Text>();
    normal.SetText("Loading...");
    normal.fontSize = 40;
    normal.color = Color::White();
    normal.alignment = engine::Text::Anchor::MiddleCenter;
    auto& bold = Box("bold", {0, 250, 400, 100}).AddComponent<engine::Text>();
    bold.SetText("Loading...");
    bold.fontSize = 40;
    bold.color = Color::White();
    bold.fontStyle = engine::Text::FontStyle::Bold;
    bold.alignment = engine::Text::Anchor::MiddleCenter;
    Frames(1);
    int inkNormal = Ink({0, 400, 400, 100}), inkBold = Ink({0, 250, 400, 100});
    EXPECT_GT(inkNormal, 300);
    // Same text, size and box width, so the extra ink can only come from the style.
    EXPECT_GT(inkBold, inkNormal * 1.2);
    // Centred: no ink near the rect's left and right ends, nothing outside the rect.
    EXPECT_EQ(Ink({0, 400, 40, 100}), 0);
    EXPECT_EQ(Ink({360, 400, 40, 100}), 0);
    EXPECT_EQ(Ink({0, 350, 400, 50}), 0);

    // A long text wraps onto more lines inside a narrow rect.
    normal.SetText("one two three four five six");
    normal.transform().sizeDelta = {150, 200};
    normal.transform().anchoredPosition = {0, 0};
    normal.alignment = engine::Text::Anchor::UpperLeft;
    // The bold label crosses x 150 to 400 and would otherwise count as ink outside the narrow
    // rect.
    bold.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Ink({150, 0, 250, 600}), 0);
    // The text starts at the top of a 200-high rect with a 40-unit font, so a single line could
    // not reach below y 100.
    EXPECT_GT(Ink({0, 0, 150, 100}), 100);  // lines reach the lower half of the rect
}

TEST_F(RenderTest, ReadBackGivesTheRectFromTheLowerLeftWithTheTopRowFirst) {
    ImageBox("bottom", {0, 0, 400, 300}, nullptr, Color(1, 0, 0));
    ImageBox("top", {0, 300, 400, 300}, nullptr, Color(0, 0, 1));
    ImageBox("corner", {0, 0, 10, 10}, nullptr, Color(0, 1, 0));
    Frames(1);
    // Covers y 150 to 449, so the colour border at y 300 falls between rows 149 and 150.
    auto img = ui.renderer.ReadPixels({0, 150, 400, 300});
    ASSERT_EQ(img.width, 400);
    ASSERT_EQ(img.height, 300);
    EXPECT_EQ(At(img, 5, 0), (Rgb{0, 0, 255}));      // top row: y 449
    EXPECT_EQ(At(img, 5, 149), (Rgb{0, 0, 255}));    // y 300
    EXPECT_EQ(At(img, 5, 150), (Rgb{255, 0, 0}));    // y 299
    EXPECT_EQ(At(img, 5, 299), (Rgb{255, 0, 0}));    // y 150
    EXPECT_EQ(img.rgba[3], 255);
    auto corner = ui.renderer.ReadPixels({0, 0, 20, 20});
    EXPECT_EQ(At(corner, 0, 19), (Rgb{0, 255, 0}));  // lower-left pixel of the screen
    EXPECT_EQ(At(corner, 0, 0), (Rgb{255, 0, 0}));
    // Beyond the screen: black.
    auto edge = ui.renderer.ReadPixels({390, 590, 20, 20});
    // The read starts at (390, 590): column 15, row 5 is screen (405, 604), outside, while column
    // 5, row 15 is (395, 594), inside the blue box.
    EXPECT_EQ(At(edge, 15, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(edge, 5, 15), (Rgb{0, 0, 255}));
    // Rectangles that layout arithmetic gone wrong could produce: empty or bounded, never a crash.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (engine::Rect bad : {engine::Rect{nan, 0, 10, 10}, engine::Rect{0, 0, inf, 10}, engine::Rect{0, 0, -5, 10},
                             engine::Rect{1e9f, 0, 10, 10}}) {
        auto img = ui.renderer.ReadPixels(bad);
        // The buffer must agree with the reported size even for a rejected rectangle, since
        // callers index it by width.
        EXPECT_EQ(img.rgba.size(), size_t(img.width) * img.height * 4);
        EXPECT_EQ(img.width * img.height, 0);
    }
    auto huge = ui.renderer.ReadPixels({0, 0, 1e8f, 2});
    // A finite but oversized width is cut to a limit instead of giving an empty image, which keeps
    // the allocation bounded.
    EXPECT_EQ(huge.width, 16384);
}

TEST_F(RenderTest, ARoutineAfterTheEndOfTheFrameReadsWhatThatFrameDrew) {
    struct Snapshot : engine::Behaviour {
        engine::Image* target = nullptr;
        engine::image::Image shot;
        engine::Routine Take() {
            target->color = Color(0, 1, 0);  // changed in this frame, drawn at its end
            // Resumes once this frame has been drawn. Reading before the wait would give the red
            // of the frame before.
            co_await engine::EndOfFrame{};
            shot = engine::render::ReadPixels({0, 0, 400, 300});
        }
    };
    auto& img = ImageBox("img", {0, 0, 400, 600}, nullptr, Color(1, 0, 0));
    auto& snap = img.gameObject().AddComponent<Snapshot>();
    snap.target = &img;
    // Puts red in the framebuffer first, so green in the shot can only come from the frame in
    // which the routine ran.
    Frames(1);
    snap.StartRoutine(snap.Take());
    Frames(1);
    ASSERT_EQ(snap.shot.width, 400);
    EXPECT_EQ(At(snap.shot, 200, 150), (Rgb{0, 255, 0}));
}

TEST_F(RenderTest, ScreenshotsAreThePngOfTheFramebufferAndJpegRoundTrips) {
    ImageBox("a", {0, 0, 200, 600}, nullptr, Color::FromBytes(200, 40, 40));
    ImageBox("b", {200, 0, 200, 600}, nullptr, Color::FromBytes(30, 90, 220));
    auto& label = Box("t", {0, 250, 400, 100}).AddComponent<engine::Text>();
    label.SetText("Qorvote");
    label.fontSize = 48;
    label.color = Color::White();
    Frames(1);

    // The process id keeps test runs going on at the same time from writing the same file.
    auto path = std::filesystem::temp_directory_path() / ("qv_ui_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(engine::render::SaveScreenshot(path.string()));
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Removed before the assertions on the content, so a failed decode leaves no file behind.
    std::filesystem::remove(path);
    auto png = engine::image::Decode(bytes);
    ASSERT_TRUE(png);
    auto fb = ui.renderer.Framebuffer();
    EXPECT_EQ(png->width, 400);
    EXPECT_EQ(png->height, 600);
    // PNG is lossless, so every byte has to match, alpha included.
    EXPECT_EQ(png->rgba, fb.rgba);

    // The snapshot path: the capture area at quality 100, decoded back close to what was drawn.
    auto area = ui.renderer.ReadPixels({0, 150, 400, 300});
    auto jpeg = engine::image::EncodeJpeg(area, 100);
    ASSERT_GT(jpeg.size(), 2u);
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    auto back = engine::image::Decode(std::span<const uint8_t>(jpeg));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width, 400);
    ASSERT_EQ(back->height, 300);
    long long sum = 0;
    int worstFlat = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            for (int k = 0; k < 3; ++k) {
                size_t i = (size_t(y) * 400 + x) * 4 + k;
                int d = std::abs(int(back->rgba[i]) - int(area.rgba[i]));
                sum += d;
                // The label's box, y 250 to 349, is rows 100 to 199 of this area, and the two
                // colours meet at x 200. JPEG spreads errors around such edges, so the strict
                // limit of 3 holds only for the plain parts, while the mean below takes in every
                // pixel.
                bool flat = (y < 80 || y > 220) && std::abs(x - 200) > 8;  // away from the text and the seam
                if (flat) worstFlat = std::max(worstFlat, d);
            }
    EXPECT_LE(worstFlat, 3);
    EXPECT_LT(double(sum) / (400.0 * 300 * 3), 1.5);
}

// The share screen's snapshot: the read-back as an opaque texture and as a JPEG file. A second
// shot of the area refills the same texture (marked changed); another size gets a new one and the
// old keeps its picture; a file that cannot be written is reported and the texture still shown.
TEST_F(RenderTest, ASnapshotIsTheReadBackAsTextureAndFileAndARepeatRefillsItsTexture) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qv-snapshot-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "shot.jpg";
    auto bytesOf = [](const fs::path& p) { return engine::ReadFile(p).value(); };
    auto& box = ImageBox("a", {0, 0, 400, 600}, nullptr, Color::FromBytes(200, 40, 40));
    ImageBox("half", {100, 200, 80, 80}, nullptr, Color(0, 1, 0, 0.5f));
    const Rect area{0, 150, 400, 300};
    engine::TexturePtr shot;
    // The first turn starts with an empty handle and gets a new texture; the second changes the
    // colour and must refill that same texture.
    for (const Color c : {Color::FromBytes(200, 40, 40), Color::FromBytes(20, 60, 220)}) {
        box.color = c;
        Frames(1);
        const auto* before = shot.get();
        // The version is what tells users of the texture that its pixels changed, since the
        // pointer stays the same.
        const uint64_t version = shot ? shot->version() : 0;
        ASSERT_TRUE(engine::render::TakeSnapshot(area, shot, file, 100).ok());
        ASSERT_TRUE(shot);
        if (before) {
            EXPECT_EQ(shot.get(), before);
            EXPECT_GT(shot->version(), version);
        }
        // No frame runs between the snapshot and this read, so both see the same framebuffer and
        // can be compared byte for byte.
        const auto read = ui.renderer.ReadPixels(area);
        EXPECT_EQ(shot->width, 400);
        EXPECT_EQ(shot->height, 300);
        EXPECT_EQ(shot->rgba, read.rgba);  // opaque: the read-back's alpha is 255
        EXPECT_EQ(bytesOf(file), engine::image::EncodeJpeg(read, 100));
    }
    // A second handle keeps the old texture alive, so its address cannot be reused and the pointer
    // comparison below means something.
    const auto kept = shot;
    const auto keptPixels = kept->rgba;
    ASSERT_TRUE(engine::render::TakeSnapshot({0, 0, 100, 50}, shot, file, 100).ok());
    EXPECT_NE(shot.get(), kept.get());
    EXPECT_EQ(shot->width, 100);
    EXPECT_EQ(kept->rgba, keptPixels);
    EXPECT_EQ(bytesOf(file), engine::image::EncodeJpeg(ui.renderer.ReadPixels({0, 0, 100, 50}), 100));
    // Partly beyond the screen: what lies outside is black in the picture and in the file alike.
    const Rect over{350, 550, 100, 100};
    ASSERT_TRUE(engine::render::TakeSnapshot(over, shot, file, 100).ok());
    EXPECT_EQ(shot->rgba, ui.renderer.ReadPixels(over).rgba);
    EXPECT_EQ(bytesOf(file), engine::image::EncodeJpeg(ui.renderer.ReadPixels(over), 100));

    // A folder that is a file: the error says so and the preview is still taken.
    const fs::path blocked = folder / "not-a-folder";
    // The temporary stream closes at the end of the statement, leaving a regular file where the
    // path below needs a folder.
    std::ofstream(blocked) << "x";
    engine::TexturePtr preview;
    EXPECT_FALSE(engine::render::TakeSnapshot(area, preview, blocked / "shot.jpg", 100).ok());
    // The texture is filled even though the call reports failure, so a failed status does not mean
    // an empty handle.
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->rgba, ui.renderer.ReadPixels(area).rgba);
    fs::remove_all(folder);
}

TEST_F(RenderTest, DrawingSwitchedOffKeepsTheLastFrame) {
    auto& img = ImageBox("img", {0, 0, 400, 600}, nullptr, Color(1, 0, 0));
    Frames(1);
    long long drawn = ui.renderer.framesDrawn();
    ui.renderer.SetEnabled(false);
    img.color = Color(0, 0, 1);
    Frames(3);
    // Three frames passed without a draw, and the colour set meanwhile waits until drawing is on
    // again.
    EXPECT_EQ(ui.renderer.framesDrawn(), drawn);
    EXPECT_EQ(Px(10, 10), (Rgb{255, 0, 0}));
    ui.renderer.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Px(10, 10), (Rgb{0, 0, 255}));
    // The framebuffer follows the screen size.
    engine.SetScreenSize(300, 200);
    // The new size takes effect in the framebuffer with the next drawn frame.
    Frames(1);
    EXPECT_EQ(ui.renderer.width(), 300);
    EXPECT_EQ(ui.renderer.height(), 200);
}
