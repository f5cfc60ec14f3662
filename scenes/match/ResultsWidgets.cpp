/*
 * Builds the pieces of the results panel: the cards on the wheel, the tied-winners popup, the
 * prize popup, and the flat textures they use. A builder makes the objects first, then adds a
 * view, fills its references and ties the buttons' clicks to its methods. Texts that depend on a
 * match or a prize start empty here. The two popups share one dim layer and close button design,
 * with the view on the layer, beside the canvas group it is given.
 */
#include "scenes/match/ResultsWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "module/config/ServerLoadImage.h"
#include "module/results/MatchCardView.h"
#include "module/results/MultipleWinnerView.h"
#include "module/results/PrizePopupView.h"
#include "module/results/WinnerRow.h"
#include "scenes/ChildGrid.h"
#include "scenes/Layout.h"
#include "scenes/match/MatchVoteTexts.h"
#include "scenes/match/ShownWithItsPicture.h"
#include "scenes/PaintedSprite.h"

namespace qorvote::scenes {

using engine::Color;
using engine::GameObject;
using Bold = engine::Text::FontStyle;
using Align = engine::Text::Anchor;

namespace {

const Color kInk(0.09f, 0.1f, 0.14f, 1);
const Color kAccent(0.78f, 0.06f, 0.18f, 1);
const Color kVote(1.0f, 0.8f, 0.1f, 1);
const Color kDim(0, 0, 0, 0.65f);

namespace card {  // a results card, top to bottom
constexpr Box GameNumber{{0.04f, 0.8f}, {0.62f, 0.97f}};
constexpr Box MultipleWinner = Box::Pinned({0.955f, 0.84f}, {72, 72});  // clear of the winner's picture
constexpr Box HomeTeam = Box::Pinned({0.12f, 0.53f}, {150, 150});
constexpr Box AtOrVs{{0.24f, 0.3f}, {0.38f, 0.76f}};
constexpr Box AwayTeam = Box::Pinned({0.5f, 0.53f}, {150, 150});
constexpr Box Winner = Box::Pinned({0.8f, 0.44f}, {220, 220});
// Fractions of the 220 pixel winner picture, not of the card. Going past 0 and 1 puts the text
// outside its parent: 1.4 * 220 = 308 wide and 0.25 * 220 = 55 high, resting on the picture's top
// edge.
constexpr Box WinnerText{{-0.2f, 1.0f}, {1.2f, 1.25f}};  // above the picture, hidden with it
// Shares the right of the card with the winner's picture, whose anchor (0.8, 0.44) falls inside
// this box, so the two overlap if both are shown.
constexpr Box VoteNow{{0.64f, 0.3f}, {0.96f, 0.62f}};
constexpr Box YourAnswer{{0.04f, 0.02f}, {0.62f, 0.3f}};
}  // namespace card

namespace row {  // a row of the tied-winners popup, left to right
// In a row of 780 by 150 this is about 140 by 141, close to square; another row size changes the
// headshot's shape.
constexpr Box Headshot{{0, 0.03f}, {0.18f, 0.97f}};
constexpr Box NumberAndName{{0.21f, 0.5f}, {0.8f, 1}};
constexpr Box Position{{0.21f, 0}, {0.8f, 0.5f}};
constexpr Box Percent{{0.8f, 0}, {1, 1}};
}  // namespace row

namespace popup {  // the two popups, top to bottom
// As tall as its rows (165 each) and the close button under them: centred on the screen, its
// height set by the rows' grid.
constexpr float kRowStep = 165, kRowGap = 15, kRowsTop = 24, kCloseGap = 24, kCloseHeight = 96, kCloseBottom = 28;
// 28 + 96 + 24 = 148 pixels kept free under the rows, so the last row ends above the close button.
constexpr float kRowsBottom = kCloseBottom + kCloseHeight + kCloseGap;
// Both anchors are at y 0.5, so the box has no height of its own until the grid in
// BuildWinnersPopup grows it.
constexpr Box WinnersBox{{0.06f, 0.5f}, {0.94f, 0.5f}};
constexpr Box WinnersClose = Box::Pinned({0.5f, 0}, {380, kCloseHeight}, {0, kCloseBottom});
constexpr Box PrizeBox{{0.08f, 0.24f}, {0.92f, 0.76f}};
constexpr Box PrizeTitle{{0.05f, 0.86f}, {0.95f, 0.98f}};
constexpr Box PrizeGame{{0.05f, 0.78f}, {0.95f, 0.86f}};
constexpr Box PrizeImage{{0.08f, 0.2f}, {0.92f, 0.77f}};
constexpr Box PrizeClose{{0.3f, 0.03f}, {0.7f, 0.16f}};
}  // namespace popup

// A closed popup over the whole screen: a dim layer that takes the touches meant for what lies
// below while open, with a white box in it.
GameObject& PopupLayer(GameObject& parent, const char* name, Box box, GameObject** inner) {
    // The layer carries the canvas group that the builders hand to their views. The box for the
    // contents comes back through inner, which must not be null.
    auto& layer = Panel(parent, name, Box::Full(), {.hidden = true, .background = kDim});
    *inner = &Picture(layer.gameObject(), std::string(name) + "Box", box, {.catchesTouches = true}).gameObject();
    return layer.gameObject();
}

ButtonParts CloseButton(GameObject& box, const char* name, Box where) {
    return Button(box, name, where, {.color = kAccent, .text = Say(match_text::Ok), .label = {.style = Bold::Bold}});
}

}  // namespace

engine::TexturePtr SolidTexture(int w, int h, Color color, const char* name) {
    return PaintedSprite(w, h, [color](int, int) { return color; }, name)->texture;
}

engine::TexturePtr DiscTexture(int size, Color color, const char* name) {
    return PaintedSprite(size, size, [size, color](int x, int y) {
        // Opacity is the distance to the rim in pixels, held between 0 and 1, so the edge fades
        // over one pixel. For size 72 the radius is 36: r up to 35 is full, 35.5 is half, 36 and
        // beyond is clear.
        const float inside = std::clamp(size / 2.0f - PolarOf(x, y, size).r, 0.0f, 1.0f);  // soft edge
        return Color(color.r, color.g, color.b, color.a * inside);
    }, name)->texture;
}

// The index sets both the name and the place, so it must differ for each card: 12 would land on
// card 0 again.
MatchCardView& BuildMatchCard(GameObject& wheel, int index) {
    auto& go = GameObject::Create("MatchCard" + std::to_string(index), &wheel);
    const float angle = -30.0f * index;
    // The place on the rim is the tilt plus 180 degrees, which keeps each card's right edge toward
    // the centre. Index 0 gives (-1350, 0), upright; index 3 has tilt -90 and place 90, so (0,
    // 1350), the top; index 6 gives (1350, 0), upside down, where the load zone stands.
    const float radians = (180.0f + angle) * 3.14159265f / 180.0f;
    go.transform().sizeDelta = {kMatchCardWidth, kMatchCardHeight};
    go.transform().anchoredPosition = {kResultsWheelRadius * std::cos(radians), kResultsWheelRadius * std::sin(radians)};
    go.transform().localEulerAngles = {0, 0, angle};
    auto& cardButton = AddButton(go);
    cardButton.transition = engine::Button::Transition::None;
    // With one card centred on the zone's strip, the next is 1350 * (1 - cos 30) = 181 pixels to
    // its side, while a box this size meets the 10 pixel strip only within about 25. A collider as
    // large as the card would let neighbours in together.
    go.AddComponent<engine::BoxCollider2D>().size = {40, 40};  // small: one card at a time in the load zone

    auto& gameNumber = Label(go, "GameNumber", card::GameNumber, "",
                             {.size = 34, .color = kInk, .align = Align::MiddleLeft, .style = Bold::Bold});
    auto& homeTeam = RawPicture(go, "HomeTeam", card::HomeTeam);
    auto& atOrVs = Label(go, "AtOrVs", card::AtOrVs, "", {.size = 36, .color = kAccent});
    auto& awayTeam = RawPicture(go, "AwayTeam", card::AwayTeam);
    auto& winner = Area(go, "Winner", card::Winner);
    auto& winnerPicture = AddRawPicture(winner, {.catchesTouches = true});
    auto& winnerButton = winner.AddComponent<engine::Button>();
    auto& winnerText = Label(winner, "WinnerText", card::WinnerText, "",
                             {.size = 28, .color = Color::Black(), .style = Bold::Bold});
    auto& marker = Area(go, "MultipleWinner", card::MultipleWinner);
    auto& badge = AddPicture(marker, {.color = kVote});
    badge.sprite = engine::Sprite::Create(DiscTexture(72, Color::White(), "badge"), "badge");
    marker.AddComponent<engine::Button>();
    Label(marker, "Text", Box::Full(), "=", {.size = 44, .color = kInk, .style = Bold::Bold});
    auto& voteNow = Area(go, "VoteNow", card::VoteNow);
    auto& voteVisual = Picture(voteNow, "Visual", Box::Full(), {.color = kVote, .catchesTouches = true});
    Label(voteVisual.gameObject(), "Text", Box::Full(), "", {.color = kInk, .style = Bold::Bold});
    auto& voteButton = voteNow.AddComponent<engine::Button>();
    // The button sits on VoteNow, which has no graphic of its own, so it is pointed at the child
    // that draws and takes the touch.
    voteButton.targetGraphic = &voteVisual;
    auto& yourAnswer = Label(go, "YourAnswer", card::YourAnswer, "",
                             {.size = 26, .color = kInk, .align = Align::MiddleLeft});

    // Hidden from the start, so a card without data shows no tie badge, vote button or answer.
    marker.SetActive(false);
    voteNow.SetActive(false);
    yourAnswer.gameObject().SetActive(false);

    auto& view = go.AddComponent<MatchCardView>();
    view.nonWinnerBg = engine::Sprite::Create(SolidTexture(4, 4, Color::White(), "card"), "card");
    view.gameNumber = &gameNumber;
    view.homeTeam = &homeTeam;
    view.atOrVs = &atOrVs;
    view.awayTeam = &awayTeam;
    view.yourAnswer = &yourAnswer;
    view.winnerText = &winnerText;
    view.winner = &winnerPicture;
    view.MultipleWinner = &marker;
    view.VoteNow = &voteNow;
    cardButton.onClick.Add(view, [&view] { view.OnClickCard(); });
    winnerButton.onClick.Add(view, [&view] { view.OnClickMultipleWinners(); });
    voteButton.onClick.Add(view, [&view] { view.OnClickVoteNow(); });
    return view;
}

void RegisterWinnerRowTemplate(engine::Engine& engine) {
    // The builder runs when a row is asked for by this name, not here, so it captures nothing and
    // makes a new row under the parent it is given. The popup copies rows by this name; change
    // both together.
    engine.RegisterTemplate("Prefab/WinnerRow", [](GameObject* parent) -> GameObject& {
        auto& go = GameObject::Create("WinnerRow", parent);
        go.transform().sizeDelta = {780, 150};
        auto& headshot = RawPicture(go, "PlayerHeadshot", row::Headshot);
        auto& name = Label(go, "PlayerNumberAndName", row::NumberAndName, "",
                           {.size = 36, .color = kInk, .align = Align::MiddleLeft, .style = Bold::Bold});
        auto& position = Label(go, "PlayerPosition", row::Position, "",
                               {.size = 28, .color = kInk, .align = Align::MiddleLeft});
        auto& percent = Label(go, "VotingPercent", row::Percent, "", {.size = 40, .color = kAccent, .style = Bold::Bold});

        auto& winnerRow = go.AddComponent<WinnerRow>();
        winnerRow.playerHeadshot = &headshot;
        winnerRow.playerNumberAndName = &name;
        winnerRow.playerPosition = &position;
        winnerRow.votingPercent = &percent;
        return go;
    });
}

MultipleWinnerView& BuildWinnersPopup(GameObject& parent) {
    RegisterWinnerRowTemplate(engine::Engine::Current());
    GameObject* box = nullptr;
    auto& layer = PopupLayer(parent, "WinnersPopup", popup::WinnersBox, &box);
    auto& rows = Area(*box, "Rows", Box::Full());
    rows.transform().Stretch({0.04f, 0}, {0.96f, 1});
    // With stretched anchors the offsets act as margins: 148 pixels at the bottom for the close
    // button and 24 at the top, negative because it is measured down from the upper edge.
    rows.transform().SetOffsets({0, popup::kRowsBottom}, {0, -popup::kRowsTop});
    auto& grid = rows.AddComponent<ChildGrid>();  // rows one under the other, in the order added
    grid.columns = 1;
    grid.cell = {0, popup::kRowStep};
    grid.grows = &box->transform();
    // The row step counts a gap under the last row too, so one gap comes off: 24 + 148 - 15 = 157.
    // Three rows need 3 * 165 + 157 = 652, the same as 24 + 3 * 150 + 2 * 15 + 148.
    grid.growsBy = popup::kRowsTop + popup::kRowsBottom - popup::kRowGap;
    auto close = CloseButton(*box, "CloseWinners", popup::WinnersClose);

    auto& view = layer.AddComponent<MultipleWinnerView>();
    view.cg = layer.GetComponent<engine::CanvasGroup>();
    // The view gets the rows' area, not the white box, so that what it adds there is laid out by
    // the grid.
    view.popUp = &rows.transform();
    view.placeHolderTexture = DiscTexture(128, Color(0.75f, 0.76f, 0.8f, 1), "player placeholder");
    close.button.onClick.Add(view, [&view] { view.HideMultipleWinner(); });
    return view;
}

PrizePopupView& BuildPrizePopup(GameObject& parent) {
    GameObject* box = nullptr;
    auto& layer = PopupLayer(parent, "PrizePopup", popup::PrizeBox, &box);
    auto& title = Label(*box, "PrizeTitle", popup::PrizeTitle, "", {.size = 46, .color = kAccent, .style = Bold::Bold});
    auto& game = Label(*box, "PrizeGame", popup::PrizeGame, "", {.size = 36, .color = kInk, .style = Bold::Bold});
    auto& picture = Area(*box, "PrizeImage", popup::PrizeImage);
    auto& raw = AddRawPicture(picture, {.catchesTouches = true});
    raw.SetEnabled(false);
    picture.AddComponent<ShownWithItsPicture>().picture = &raw;
    KeepAspect(picture);
    auto& loader = picture.AddComponent<ServerLoadImage>();
    loader.offlineMode = false;
    auto& open = picture.AddComponent<engine::Button>();
    open.transition = engine::Button::Transition::None;
    auto close = CloseButton(*box, "ClosePrize", popup::PrizeClose);

    auto& view = layer.AddComponent<PrizePopupView>();
    view.cg = layer.GetComponent<engine::CanvasGroup>();
    view.title = &title;
    view.gameName = &game;
    view.prizeImage = &loader;
    view.defaultPrizeTex = SolidTexture(4, 4, Color(0.9f, 0.9f, 0.92f, 1), "no prize");
    // With a texture set from the start, ShownWithItsPicture turns the image on at its next
    // LateUpdate, so plain grey stands in while no prize picture has come.
    raw.texture = view.defaultPrizeTex;
    open.onClick.Add(view, [&view] { view.OnClickPrize(); });
    close.button.onClick.Add(view, [&view] { view.HidePrizePopUp(); });
    return view;
}

}  // namespace qorvote::scenes
