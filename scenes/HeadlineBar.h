#pragma once
// The headline bar of the two vote scenes: on its top row a back button, the title and the menu
// button (three lines), and a drop-down menu of two items, each wired to the bar's behaviour
// (OnClickMainBack, OnClickMenu, OnClickMenuItem(i)). A scene adds its own parts of the bar
// between the row and the menu, so that the open menu lies over them.
//
//   auto row = HeadlineBarRow(bar, headline, {box::bar::Back, box::bar::Title, box::bar::MenuButton},
//                             Say(text::Title));
//   ... the scene's own parts of the bar ...
//   auto& menu = HeadlineBarMenu(bar, headline, box::bar::Menu,
//                                {{{"SeasonVoteItem", Say(text::SeasonVote)}, {"ThirdFeatureItem", ...}}});
#include <array>
#include <string>

#include "module/shell/HeadlineMenu.h"
#include "scenes/Layout.h"

namespace qorvote::scenes {

struct HeadlineBarBoxes {
    Box back, title, menuButton;
};

struct HeadlineBarRowParts {
    ButtonParts back;
    engine::Text& title;
    ButtonParts menuButton;
};

struct HeadlineMenuItem {
    std::string name;  // the item's object
    std::string text;  // what it says
};

// The row's widgets, not yet wired.
HeadlineBarRowParts HeadlineBarRowWidgets(engine::GameObject& bar, const HeadlineBarBoxes& boxes, std::string title);

// The row wired to `headline` (a HeadlineMenu with an OnClickMainBack of its own).
template <class Headline>
HeadlineBarRowParts HeadlineBarRow(engine::GameObject& bar, Headline& headline, const HeadlineBarBoxes& boxes,
                                   std::string title) {
    auto row = HeadlineBarRowWidgets(bar, boxes, std::move(title));
    row.back.button.onClick.Add(headline, [&headline] { headline.OnClickMainBack(); });
    row.menuButton.button.onClick.Add(headline, [&headline] { headline.OnClickMenu(); });
    return row;
}

// The hidden drop-down menu in `box` of the bar, its items stacked top to bottom; it becomes the
// headline's menu view.
engine::CanvasGroup& HeadlineBarMenu(engine::GameObject& bar, HeadlineMenu& headline, Box box,
                                     const std::array<HeadlineMenuItem, 2>& items);

}  // namespace qorvote::scenes
