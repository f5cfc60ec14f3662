#pragma once
// The calls a scene file is written with, so that it reads as the screen it draws: a table of
// named boxes, one call per widget, then the references and button bindings at the end.
//
// Contract
// - A Box is where an element sits in its parent: anchor fractions of the parent's rectangle
//   (x to the right, y up, 0 to 1). An element placed by a box fills it (no pixel size, no
//   offset), so it follows every screen shape; Box::Pinned places a fixed-size element at an
//   anchor point instead. Write each box once, in the scene's table, top of the screen first.
// - Rows and grids are cut from a box: Across(i, n) is the i-th of n cells side by side (left
//   to right), Down(i, n) the i-th of n stacked (top to bottom), Cell(col, row, ...) a grid cell
//   (row 0 on top); gaps are fractions of the box. Inside(b) places b's fractions of this box.
// - Widgets come with their usual settings:
//     Area     an empty object in its box;
//     Label    text centred in its box, white, size 40, takes no touch;
//     Picture  an image (white: the sprite as drawn; without a sprite a plain rectangle of its
//              colour); it takes no touch unless asked to (catchesTouches);
//     RawPicture  a raw image (a texture set later, such as a downloaded picture or a snapshot),
//              tinted by its colour; like a picture it takes no touch unless asked to;
//     Button   a button whose target graphic is its own image, with a centred child label
//              "Text" when given a text (the label takes no touch);
//     Panel    a canvas group, with a background image that catches touches when given one.
//              Hidden means alpha 0 with interactable and blocks-raycasts off: a hidden panel
//              takes no touch; whatever shows it turns input back on with the alpha.
// - Get<T>(root, "A/B/C") is the T on the object at that path of child names under root (or
//   the object itself for engine::GameObject). A path that is not there, or an object without a
//   T, throws std::logic_error naming the root, the path, the first missing name or the type:
//   a scene that does not match what its wiring expects is a programming error, found at the
//   first load of the scene in a test.
// - No behaviour logic here or in a scene file: a button's click calls one behaviour method.
//
// Usage
//   namespace box {   // top to bottom
//   constexpr Box Title{{0.05f, 0.88f}, {0.95f, 0.96f}};
//   constexpr Box Choices{{0.1f, 0.4f}, {0.9f, 0.8f}};     // three rows of answers
//   constexpr Box Vote{{0.25f, 0.06f}, {0.75f, 0.14f}};
//   }
//   auto& canvas = Canvas();
//   auto& panel = Panel(canvas, "VotePanel", Box::Full(), {.hidden = true, .background = kDark});
//   auto& title = Label(panel.gameObject(), "Title", box::Title, "", {.size = 48});
//   for (int i = 0; i < 3; ++i) Button(panel.gameObject(), "Choice" + std::to_string(i),
//                                      box::Choices.Down(i, 3, 0.05f), {.color = kBlue, .text = "?"});
//   auto vote = Button(panel.gameObject(), "VoteButton", box::Vote, {.color = kBlue, .text = "Vote"});
//
//   auto& screen = GameObject::Create("VoteScreen").AddComponent<VoteScreen>();   // references
//   screen.title = &title;
//   screen.panel = &panel;
//   screen.firstChoice = &Get<engine::Button>(panel.gameObject(), "Choice0");
//   vote.button.onClick.Add(screen, [&screen] { screen.OnClickVote(); });
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace qorvote::scenes {

struct Box {
    engine::Vec2 min{0, 0};
    engine::Vec2 max{1, 1};
    // Only for pinned boxes: the pixel size, the offset from the anchor and the pivot.
    engine::Vec2 size{0, 0};
    engine::Vec2 offset{0, 0};
    engine::Vec2 pivot{0.5f, 0.5f};

    static constexpr Box Full() { return {}; }
    // A fixed-size element whose pivot sits at `anchor` (both fractions), moved by `offset` pixels.
    static constexpr Box Pinned(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {0, 0}) {
        return {anchor, anchor, size, offset, anchor};
    }

    // `inner`, given as fractions of this box, as fractions of this box's parent.
    constexpr Box Inside(Box inner) const {
        engine::Vec2 extent = max - min;
        return {min + engine::Vec2::Scale(inner.min, extent), min + engine::Vec2::Scale(inner.max, extent)};
    }
    // The i-th of n equal cells side by side, left to right; `gap` between cells, as a fraction
    // of this box's width.
    constexpr Box Across(int i, int n, float gap = 0) const { return Cell(i, 0, n, 1, {gap, 0}); }
    // The i-th of n equal cells stacked, top to bottom; `gap` as a fraction of this box's height.
    constexpr Box Down(int i, int n, float gap = 0) const { return Cell(0, i, 1, n, {0, gap}); }
    // Column `col` and row `row` (row 0 on top) of a grid of equal cells.
    constexpr Box Cell(int col, int row, int cols, int rows, engine::Vec2 gap = {0, 0}) const {
        float w = (1 - gap.x * (cols - 1)) / cols, h = (1 - gap.y * (rows - 1)) / rows;
        float x = col * (w + gap.x), top = 1 - row * (h + gap.y);
        return Inside({{x, top - h}, {x + w, top}});
    }
};

struct TextStyle {
    float size = 40;
    engine::Color color = engine::Color::White();
    engine::Text::Anchor align = engine::Text::Anchor::MiddleCenter;
    engine::Text::FontStyle style = engine::Text::FontStyle::Normal;
};

struct PictureStyle {
    engine::Color color = engine::Color::White();
    bool preserveAspect = false;
    bool catchesTouches = false;
};

struct RawPictureStyle {
    engine::Color color = engine::Color::White();
    bool catchesTouches = false;
};

struct ButtonStyle {
    engine::Color color = engine::Color::White();  // the button's image
    std::optional<std::string> text{};              // a child label "Text" when set
    TextStyle label{};
};

struct PanelStyle {
    bool hidden = false;
    std::optional<engine::Color> background{};  // an image of this colour that catches touches
};

struct ButtonParts {
    engine::GameObject& object;
    engine::Button& button;
    engine::Image& image;
    engine::Text* label;  // null without a text
};

// A root object over the whole screen (the scene's canvas), scaled from 1080 x 1920: sizes in
// the scene are pixels of that screen, and every shape shows the same layout.
engine::GameObject& Canvas(std::string name = "Canvas");
// The size, in its own units, of the canvas `inside` lies on (1080 x 1920 on a 9:16 screen of
// any resolution).
engine::Vec2 CanvasSize(const engine::GameObject& inside);
// Keeps `go` (placed in a parent over the whole screen) inside the screen's safe area: its box
// is laid over the safe part of the parent. Returns `go`.
engine::GameObject& KeepSafe(engine::GameObject& go);
// Keeps the raw image on `go` in its picture's proportions: fitted inside its box, or covering
// it (`cover`, for full-screen pages). Returns `go`.
engine::GameObject& KeepAspect(engine::GameObject& go, bool cover = false);
engine::GameObject& Area(engine::GameObject& parent, std::string name, Box box = Box::Full());
engine::Text& Label(engine::GameObject& parent, std::string name, Box box, std::string text,
                    TextStyle style = {});
engine::Image& Picture(engine::GameObject& parent, std::string name, Box box, PictureStyle style = {});
engine::RawImage& RawPicture(engine::GameObject& parent, std::string name, Box box, RawPictureStyle style = {});
ButtonParts Button(engine::GameObject& parent, std::string name, Box box, ButtonStyle style = {});
engine::CanvasGroup& Panel(engine::GameObject& parent, std::string name, Box box, PanelStyle style = {});

// Adds to an object of its own the widget's component with its usual settings (for objects
// that carry more than one widget, such as a scroll view with its background).
engine::Text& AddLabel(engine::GameObject& go, std::string text, TextStyle style = {});
engine::Image& AddPicture(engine::GameObject& go, PictureStyle style = {});
engine::RawImage& AddRawPicture(engine::GameObject& go, RawPictureStyle style = {});
engine::Button& AddButton(engine::GameObject& go, engine::Color color = engine::Color::White());
engine::CanvasGroup& AddCanvasGroup(engine::GameObject& go, bool hidden);

namespace detail {
engine::GameObject& Walk(const engine::GameObject& root, std::string_view path);
[[noreturn]] void MissingComponent(const engine::GameObject& root, std::string_view path, const char* type);
}  // namespace detail

template <class T = engine::GameObject>
T& Get(const engine::GameObject& root, std::string_view path) {
    engine::GameObject& go = detail::Walk(root, path);
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return go;
    } else {
        if (auto* t = go.GetComponent<T>()) return *t;
        detail::MissingComponent(root, path, typeid(T).name());
    }
}

}  // namespace qorvote::scenes
