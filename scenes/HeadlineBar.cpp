/*
 * Lays out a bar's row and its drop-down menu from the caller's boxes. The row comes back unwired,
 * so that the header's template can bind its clicks to the concrete behaviour type, while the menu
 * binds its own items here. Build the row first and the menu last, since later siblings lie on
 * top.
 */
#include "scenes/HeadlineBar.h"

#include "scenes/VotePalette.h"

namespace qorvote::scenes {

HeadlineBarRowParts HeadlineBarRowWidgets(engine::GameObject& bar, const HeadlineBarBoxes& boxes, std::string title) {
    using Style = engine::Text::FontStyle;
    constexpr auto kClear = engine::Color::Clear();
    auto back = Button(bar, "BackButton", boxes.back, {.color = kClear, .text = "<", .label = {.size = 64}});
    auto& label = Label(bar, "Title", boxes.title, std::move(title), {.size = 52, .style = Style::Bold});
    auto menuButton = Button(bar, "MenuButton", boxes.menuButton, {.color = kClear, .text = std::nullopt});
    constexpr Box kMenuIcon{{0.25f, 0.3f}, {0.75f, 0.7f}};  // three lines inside the button
    // Down(i, 3, 0.35f) leaves each line (1 - 2 * 0.35) / 3 = 0.1 of the icon box's height, with
    // tops at 1, 0.55 and 0.1.
    for (int i = 0; i < 3; ++i) Picture(menuButton.object, "Line" + std::to_string(i + 1), kMenuIcon.Down(i, 3, 0.35f));
    return {back, label, menuButton};
}

engine::CanvasGroup& HeadlineBarMenu(engine::GameObject& bar, HeadlineMenu& headline, Box box,
                                     const std::array<HeadlineMenuItem, 2>& items) {
    auto& menu = Panel(bar, "MenuView", box, {.hidden = true, .background = palette::kMenu});
    for (int i = 0; i < int(items.size()); ++i) {
        auto item = Button(menu.gameObject(), items[i].name, Box::Full().Down(i, int(items.size()), 0.04f),
                           {.color = palette::kPlain, .text = items[i].text, .label = {.size = 42}});
        // The index is captured by value because the loop variable is gone when a click arrives.
        item.button.onClick.Add(headline, [&headline, i] { headline.OnClickMenuItem(i); });
    }
    headline.menuView = &menu;
    return menu;
}

}  // namespace qorvote::scenes
