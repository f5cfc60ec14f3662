#include "scenes/match/LeaderboardPanel.h"

#include <cmath>
#include <string>

#include "engine/core/Texture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "module/leaderboard/LeaderboardScreen.h"
#include "module/leaderboard/PlayerScoreTableRow.h"
#include "module/leaderboard/PrefrencesPopUpScreen.h"
#include "module/leaderboard/UserScoreTableRow.h"
#include "module/shell/CanvasController.h"
#include "scenes/Layout.h"
#include "scenes/match/MatchVoteTexts.h"
#include "scenes/PaintedSprite.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Anchor;

const Color kPanel{0.05f, 0.07f, 0.16f, 1};
const Color kRow{0.11f, 0.14f, 0.27f, 1};
const Color kYellow{1, 0.82f, 0.1f, 1};
const Color kDark{0.16f, 0.19f, 0.33f, 1};
const Color kCover{0.05f, 0.07f, 0.16f, 0.94f};
constexpr float kRowHeight = 130, kRowGap = 10;

// The panel's content (below the scene's headline bar), top to bottom.
namespace box {
constexpr Box TabBar{{0.04f, 0.89f}, {0.84f, 0.98f}};
constexpr Box Settings{{0.905f, 0.935f}, {0.905f, 0.935f}, {110, 110}, {0, 0}, {0.5f, 0.5f}};  // centred
constexpr Box Table{{0.04f, 0.215f}, {0.96f, 0.86f}};
constexpr Box CoverText{{0.1f, 0.4f}, {0.9f, 0.6f}};
constexpr Box Snackbar{{0.1f, 0.125f}, {0.9f, 0.195f}};  // below the table, clear of the sponsor
// The popup's dialog and, in its fractions, the question over the two answers.
constexpr Box Dialog{{0.08f, 0.36f}, {0.92f, 0.62f}};
constexpr Box Question{{0.06f, 0.5f}, {0.94f, 0.92f}};
constexpr Box Answers{{0.08f, 0.1f}, {0.92f, 0.4f}};
// A row's cells.
constexpr Box Standing{{0.02f, 0}, {0.12f, 1}};
constexpr Box HeadShot{{0.13f, 0.5f}, {0.13f, 0.5f}, {110, 110}, {0, 0}, {0, 0.5f}};  // from its left edge
constexpr Box PlayerName{{0.27f, 0}, {0.8f, 1}};
constexpr Box UserName{{0.17f, 0}, {0.78f, 1}};
constexpr Box Score{{0.8f, 0}, {0.97f, 1}};
}  // namespace box

// The tab bar with one half lit.
engine::SpritePtr TabBar(bool leftLit) {
    return PaintedSprite(64, 4, [leftLit](int x, int) { return (x < 32) == leftLit ? kYellow : kDark; });
}

// A white cog (tinted by the image's colour).
engine::SpritePtr Cog() {
    return PaintedSprite(64, 64, [](int x, int y) {
        const Polar p = PolarOf(x, y, 64);
        const bool tooth = std::fmod(p.angle, float(M_PI) / 4) < float(M_PI) / 8;
        return (p.r < 21 || (tooth && p.r < 29)) && p.r > 9 ? Color::White() : Color::Clear();
    });
}

// A masked, vertically scrolling view filling `table`, with its content anchored to its top.
engine::ScrollRect& ScrollView(GameObject& table) {
    auto& view = Area(table, "Scroll View");
    view.AddComponent<engine::RectMask2D>();
    AddPicture(view, {.color = Color::Clear(), .catchesTouches = true});  // takes the drags
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    auto& c = GameObject::Create("Content", &view).transform();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    scroll.content = &c;
    return scroll;
}

// The i-th of the player rows placed in the scene, from the top of the content, across it.
GameObject& PlayerRow(GameObject& content, int index, const engine::TexturePtr& standIn) {
    auto& row = GameObject::Create("PlayerRow" + std::to_string(index + 1), &content);
    auto& t = row.transform();
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.sizeDelta = {0, kRowHeight};
    t.anchoredPosition = {0, -index * (kRowHeight + kRowGap)};
    AddPicture(row, {.color = kRow});
    auto& view = row.AddComponent<PlayerScoreTableRow>();
    view.standing = &Label(row, "Standing", box::Standing, "");
    view.playerHeadShot = &RawPicture(row, "HeadShot", box::HeadShot, {.catchesTouches = true});
    view.playerName = &Label(row, "Name", box::PlayerName, "", {.align = Align::MiddleLeft});
    view.score = &Label(row, "Score", box::Score, "", {.color = kYellow, .align = Align::MiddleRight});
    view.tempTexture = standIn;
    return row;
}

// The user-score row template (the recycling list places it).
GameObject& UserRow(GameObject* content, const std::string& font) {
    auto& row = GameObject::Create("UserRow", content);
    AddPicture(row, {.color = kRow});
    auto& view = row.AddComponent<UserScoreTableRow>();
    view.standing = &Label(row, "Standing", box::Standing, "");
    // A user without a name shows the device's 32-letter id, which must fit on its line.
    view.playerName = &Label(row, "Name", box::UserName, "", {.size = 26, .align = Align::MiddleLeft});
    view.score = &Label(row, "Score", box::Score, "", {.color = kYellow, .align = Align::MiddleRight});
    view.highlight = kYellow;
    if (!font.empty())
        for (engine::Text* label : {view.standing.get(), view.playerName.get(), view.score.get()}) label->font = font;
    return row;
}

PrefrencesPopUpScreen& BuildPopUp(GameObject& panel) {
    // Hidden; once shown it dims what lies below and takes its touches.
    auto& group = Panel(panel, "PrefrencesPopUp", Box::Full(), {.hidden = true, .background = Color(0, 0, 0, 0.65f)});
    auto& root = group.gameObject();
    auto& dialog = Area(root, "Dialog", box::Dialog);
    AddPicture(dialog, {.color = kPanel, .catchesTouches = true});
    Label(dialog, "Question", box::Question, Say(match_text::ShareQuestion), {.size = 46});
    const TextStyle answer{.size = 48, .style = engine::Text::FontStyle::Bold};
    auto yes = Button(dialog, "Yes", box::Answers.Across(0, 2, 0.1f), {.text = Say(match_text::Yes), .label = answer});
    auto no = Button(dialog, "No", box::Answers.Across(1, 2, 0.1f), {.text = Say(match_text::No), .label = answer});

    auto& popup = root.AddComponent<PrefrencesPopUpScreen>();
    popup.screenCG = &group;
    popup.selected = Flat(kYellow);
    popup.unselected = Flat(kDark);
    popup.yes = &yes.image;
    popup.yesText = yes.label;
    popup.no = &no.image;
    popup.noText = no.label;
    yes.image.sprite = no.image.sprite = popup.unselected;
    yes.button.onClick.Add(popup, [&popup] { popup.OnClickYes(); });
    no.button.onClick.Add(popup, [&popup] { popup.OnClickNo(); });
    return popup;
}

}  // namespace

PrefrencesPopUpScreen& BuildLeaderboardWidgets(GameObject& panel, LeaderboardScreen& screen, Box contentBox,
                                               std::string rowFont) {
    auto& content = Area(panel, "Content", contentBox);

    // Tab bar: the player standings come first.
    auto& bar = Picture(content, "SelectionTab", box::TabBar);
    screen.motmSelected = TabBar(true);
    screen.userscoresSelected = TabBar(false);
    bar.sprite = screen.motmSelected;
    const TextStyle tab{.size = 38, .style = engine::Text::FontStyle::Bold};
    auto motmTab = Button(bar.gameObject(), "MotmTab", Box::Full().Across(0, 2),
                          {.color = Color::Clear(), .text = Say(match_text::PlayerStandings), .label = tab});
    auto userTab = Button(bar.gameObject(), "UserScoreTab", Box::Full().Across(1, 2),
                          {.color = Color::Clear(), .text = Say(match_text::UserScores), .label = tab});
    screen.black = Color::Black();
    screen.yellow = kYellow;
    motmTab.label->color = screen.black;
    userTab.label->color = screen.yellow;

    // Player standings: ten rows placed in the scene, each hidden until filled.
    auto& players = Panel(content, "MotmStandingTable", box::Table);
    auto& playerScroll = ScrollView(players.gameObject());
    auto& playerRows = playerScroll.content->gameObject();
    playerRows.transform().sizeDelta = {0, LeaderboardScreen::kPlayerRows * (kRowHeight + kRowGap)};
    const auto standIn = Flat(Color(0.45f, 0.5f, 0.62f))->texture;
    for (int i = 0; i < LeaderboardScreen::kPlayerRows; ++i) PlayerRow(playerRows, i, standIn);

    // User scores: a recycling list under the cover, hidden until its tab is chosen.
    auto& users = Panel(content, "UserscoresTable", box::Table, {.hidden = true, .background = std::nullopt});
    auto& userScroll = ScrollView(users.gameObject());
    auto& list = userScroll.gameObject().AddComponent<engine::RecyclingListView>();
    list.scrollRect = &userScroll;
    list.rowHeight = kRowHeight;
    list.spacing = kRowGap;
    list.rowBuilder = [rowFont](GameObject* parent) -> GameObject& { return UserRow(parent, rowFont); };
    // Only a picture: faded, never in the way of a drag.
    auto& cover = Panel(users.gameObject(), "Blur", Box::Full());
    cover.SetBlocksRaycasts(false);
    AddPicture(cover.gameObject(), {.color = kCover});
    Label(cover.gameObject(), "Text", box::CoverText, Say(match_text::ShareCover),
          {.size = 44});

    auto& loading = Label(content, "Loading", box::Table, Say(match_text::Loading), {.size = 44});

    // The cog shows with the user tab only.
    auto settings = Button(content, "SettingsButton", box::Settings, {.color = Color(1, 1, 1, 0), .text = std::nullopt});
    settings.image.sprite = Cog();
    settings.image.preserveAspect = true;
    settings.button.SetInteractable(false);

    auto& snackbar = Panel(content, "Snackbar", box::Snackbar, {.hidden = true, .background = std::nullopt});
    AddPicture(snackbar.gameObject(), {.color = Color(0.9f, 0.9f, 0.9f, 1)});
    Label(snackbar.gameObject(), "Text", Box::Full(), Say(match_text::ChoiceSaved), {.color = kPanel});

    PrefrencesPopUpScreen& popup = BuildPopUp(panel);  // over everything else of the panel

    screen.selectionTabBg = &bar;
    screen.motmStandingText = motmTab.label;
    screen.userscoreText = userTab.label;
    screen.motmStandingTable = &players.gameObject();
    screen.userscoresTable = &users.gameObject();
    screen.userscoreRowsParent = &userScroll.content->gameObject();
    screen.playerscoreRowsParent = &playerRows;
    screen.settingsButton = &settings.button;
    screen.snackbar = &snackbar;
    screen.blur = &cover;
    screen.loading = &loading;
    screen.scroll = &list;
    motmTab.button.onClick.Add(screen, [&screen] { screen.OnClickMoTM(); });
    userTab.button.onClick.Add(screen, [&screen] { screen.OnClickUserScore(); });
    settings.button.onClick.Add(screen, [&screen] { screen.OnClickSettings(); });
    return popup;
}

void BuildLeaderboardPanel(const MatchVotePanelContext& context, LeaderboardScreen& screen) {
    BuildLeaderboardWidgets(context.panel, screen, context.content, context.controller.frostPredictorFont);
}

}  // namespace qorvote::scenes
