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
#include "scenes/FacepaintSceneKit.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using namespace kit;

const Color kPanel{0.05f, 0.07f, 0.16f, 1};
const Color kRow{0.11f, 0.14f, 0.27f, 1};
const Color kYellow{1, 0.82f, 0.1f, 1};
const Color kDark{0.16f, 0.19f, 0.33f, 1};
constexpr float kRowHeight = 130, kRowStride = 140;

// Content anchors: below the headline bar, above the notice.
constexpr engine::Vec2 kTableMin{0.04f, 0.1f}, kTableMax{0.96f, 0.74f};

engine::SpritePtr Flat(Color c) {
    auto tex = engine::Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
    return engine::Sprite::Create(tex);
}

// The tab bar with one half lit.
engine::SpritePtr TabBar(bool leftLit) {
    auto tex = engine::Texture::Create(64, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, (x < 32) == leftLit ? kYellow : kDark);
    return engine::Sprite::Create(tex);
}

// A white cog (tinted by the image's colour).
engine::SpritePtr Cog() {
    constexpr int n = 64;
    auto tex = engine::Texture::Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x - n / 2 + 0.5f, dy = y - n / 2 + 0.5f, r = std::hypot(dx, dy);
            const float a = std::atan2(dy, dx) + float(M_PI);
            const bool tooth = std::fmod(a, float(M_PI) / 4) < float(M_PI) / 8;
            if ((r < 21 || (tooth && r < 29)) && r > 9) tex->SetPixel(x, y, Color::White());
        }
    return engine::Sprite::Create(tex);
}

engine::Text& Cell(const std::string& name, GameObject& row, float x0, float x1, engine::Text::Anchor align) {
    auto& label = Label(name, &row, "", 40);
    label.gameObject().transform().Stretch({x0, 0}, {x1, 1});
    label.alignment = align;
    return label;
}

// A row placed from the top of the table's content, across it.
GameObject& RowBox(const std::string& name, GameObject* content, int index) {
    auto& row = GameObject::Create(name, content);
    auto& t = row.transform();
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.sizeDelta = {0, kRowHeight};
    t.anchoredPosition = {0, -index * kRowStride};
    ImageIn(row, kRow);
    return row;
}

// A masked, vertically scrolling view over `table`, and its content anchored to its top.
GameObject& ScrollingContent(GameObject& table, engine::ScrollRect*& scroll) {
    auto& view = Area("Scroll View", &table, {0, 0}, {1, 1});
    view.AddComponent<engine::RectMask2D>();
    ImageIn(view, Color::Clear());  // takes the drags
    scroll = &view.AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    auto& content = GameObject::Create("Content", &view);
    auto& c = content.transform();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    scroll->content = &c;
    return content;
}

GameObject& PlayerRow(GameObject* content, int index) {
    auto& row = RowBox("PlayerRow" + std::to_string(index + 1), content, index);
    auto& view = row.AddComponent<PlayerScoreTableRow>();
    view.standing = &Cell("Standing", row, 0.02f, 0.12f, engine::Text::Anchor::MiddleCenter);
    auto& head = Area("HeadShot", &row, {0.13f, 0.08f}, {0.13f, 0.92f});
    head.transform().sizeDelta = {110, 0};
    head.transform().pivot = {0, 0.5f};
    view.playerHeadShot = &head.AddComponent<engine::RawImage>();
    view.playerName = &Cell("Name", row, 0.27f, 0.8f, engine::Text::Anchor::MiddleLeft);
    view.score = &Cell("Score", row, 0.8f, 0.97f, engine::Text::Anchor::MiddleRight);
    view.score->color = kYellow;
    return row;
}

GameObject& UserRow(GameObject* content) {
    auto& row = GameObject::Create("UserRow", content);
    ImageIn(row, kRow);
    auto& view = row.AddComponent<UserScoreTableRow>();
    view.standing = &Cell("Standing", row, 0.02f, 0.14f, engine::Text::Anchor::MiddleCenter);
    view.playerName = &Cell("Name", row, 0.17f, 0.78f, engine::Text::Anchor::MiddleLeft);
    view.score = &Cell("Score", row, 0.78f, 0.97f, engine::Text::Anchor::MiddleRight);
    view.score->color = kYellow;
    view.highlight = kYellow;
    return row;
}

struct Answer {
    engine::Button& button;
    engine::Image& image;
    engine::Text& label;
};

Answer AnswerButton(const std::string& name, GameObject& dialog, float x0, float x1) {
    auto& box = Area(name, &dialog, {x0, 0.1f}, {x1, 0.4f});
    auto& button = ButtonIn(box);
    auto& label = Label("Text", &box, name == "Yes" ? "YES" : "NO", 48);
    label.fontStyle = engine::Text::FontStyle::Bold;
    return {button, *button.GetComponent<engine::Image>(), label};
}

PrefrencesPopUpScreen& BuildPopUp(GameObject& panel) {
    auto& root = Area("PrefrencesPopUp", &panel, {0, 0}, {1, 1});
    auto& group = Hidden(root);
    ImageIn(root, Color(0, 0, 0, 0.65f));  // dims what lies below and takes its touches
    auto& popup = root.AddComponent<PrefrencesPopUpScreen>();
    popup.screenCG = &group;
    popup.selected = Flat(kYellow);
    popup.unselected = Flat(kDark);

    auto& dialog = Area("Dialog", &root, {0.08f, 0.36f}, {0.92f, 0.62f});
    ImageIn(dialog, kPanel);
    auto& question = Label("Question", &dialog, "Show my name and score on the shared leaderboards?", 46);
    question.gameObject().transform().Stretch({0.06f, 0.5f}, {0.94f, 0.92f});
    Answer yes = AnswerButton("Yes", dialog, 0.08f, 0.46f);
    Answer no = AnswerButton("No", dialog, 0.54f, 0.92f);
    popup.yes = &yes.image;
    popup.yesText = &yes.label;
    popup.no = &no.image;
    popup.noText = &no.label;
    yes.button.onClick.Add(popup, [&popup] { popup.OnClickYes(); });
    no.button.onClick.Add(popup, [&popup] { popup.OnClickNo(); });
    return popup;
}

// The two tab buttons over the tab bar, each with its label.
engine::Button& Tab(const std::string& name, GameObject& bar, float x0, float x1, const std::string& text,
                    engine::Text*& label) {
    auto& box = Area(name, &bar, {x0, 0}, {x1, 1});
    auto& button = ButtonIn(box, Color::Clear());
    label = &Label("Text", &box, text, 38);
    label->fontStyle = engine::Text::FontStyle::Bold;
    return button;
}

}  // namespace

PrefrencesPopUpScreen& BuildLeaderboardWidgets(GameObject& panel, LeaderboardScreen& screen) {
    ImageIn(panel, kPanel);

    // Tab bar: the player standings come first.
    auto& bar = Area("SelectionTab", &panel, {0.04f, 0.765f}, {0.84f, 0.835f});
    auto& barImage = ImageIn(bar);
    screen.motmSelected = TabBar(true);
    screen.userscoresSelected = TabBar(false);
    barImage.sprite = screen.motmSelected;
    engine::Text* motmLabel = nullptr;
    engine::Text* userLabel = nullptr;
    auto& motmTab = Tab("MotmTab", bar, 0, 0.5f, "PLAYER STANDINGS", motmLabel);
    auto& userTab = Tab("UserScoreTab", bar, 0.5f, 1, "USER SCORES", userLabel);
    screen.black = Color::Black();
    screen.yellow = kYellow;
    motmLabel->color = screen.black;
    userLabel->color = screen.yellow;

    // Player standings: ten rows placed in the scene, hidden until filled.
    auto& players = Area("MotmStandingTable", &panel, kTableMin, kTableMax);
    players.AddComponent<engine::CanvasGroup>();
    engine::ScrollRect* playerScroll = nullptr;
    auto& playerRows = ScrollingContent(players, playerScroll);
    playerRows.transform().sizeDelta = {0, LeaderboardScreen::kPlayerRows * kRowStride};
    auto placeholder = engine::Texture::Create(2, 2, "HeadShotPlaceholder");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) placeholder->SetPixel(x, y, Color(0.45f, 0.5f, 0.62f));
    for (int i = 0; i < LeaderboardScreen::kPlayerRows; ++i)
        PlayerRow(&playerRows, i).GetComponent<PlayerScoreTableRow>()->tempTexture = placeholder;

    // User scores: a recycling list under the cover, hidden until its tab is chosen.
    auto& users = Area("UserscoresTable", &panel, kTableMin, kTableMax);
    Hidden(users);
    engine::ScrollRect* userScroll = nullptr;
    auto& userRows = ScrollingContent(users, userScroll);
    auto& list = userScroll->gameObject().AddComponent<engine::RecyclingListView>();
    list.scrollRect = userScroll;
    list.rowHeight = kRowHeight;
    list.spacing = kRowStride - kRowHeight;
    list.rowBuilder = [](GameObject* parent) -> GameObject& { return UserRow(parent); };
    auto& cover = Area("Blur", &users, {0, 0}, {1, 1});
    auto& coverGroup = cover.AddComponent<engine::CanvasGroup>();
    coverGroup.SetBlocksRaycasts(false);  // only a picture: faded, never in the way of a drag
    ImageIn(cover, Color(0.05f, 0.07f, 0.16f, 0.94f)).raycastTarget = false;
    auto& coverText = Label("Text", &cover, "Share your scores to see how the fans rank: tap the cog above.", 44);
    coverText.gameObject().transform().Stretch({0.1f, 0.4f}, {0.9f, 0.6f});

    auto& loadingLabel = Label("Loading", &panel, "Loading...", 44);
    loadingLabel.gameObject().transform().Stretch(kTableMin, kTableMax);

    // The cog, beside the tab bar, shows with the user tab only.
    auto& cog = Area("SettingsButton", &panel, {0.905f, 0.8f}, {0.905f, 0.8f});
    cog.transform().sizeDelta = {110, 110};
    cog.transform().pivot = {0.5f, 0.5f};
    auto& settings = ButtonIn(cog, Color(1, 1, 1, 0));
    cog.GetComponent<engine::Image>()->sprite = Cog();
    cog.GetComponent<engine::Image>()->preserveAspect = true;
    settings.SetInteractable(false);

    auto& notice = Area("Snackbar", &panel, {0.1f, 0.025f}, {0.9f, 0.085f});
    auto& noticeGroup = Hidden(notice);
    ImageIn(notice, Color(0.9f, 0.9f, 0.9f, 1)).raycastTarget = false;
    Label("Text", &notice, "Your sharing choice is saved", 40, kPanel);

    PrefrencesPopUpScreen& popup = BuildPopUp(panel);

    screen.selectionTabBg = &barImage;
    screen.motmStandingText = motmLabel;
    screen.userscoreText = userLabel;
    screen.motmStandingTable = &players;
    screen.userscoresTable = &users;
    screen.userscoreRowsParent = &userRows;
    screen.playerscoreRowsParent = &playerRows;
    screen.settingsButton = &settings;
    screen.snackbar = &noticeGroup;
    screen.blur = &coverGroup;
    screen.loading = &loadingLabel;
    screen.scroll = &list;
    motmTab.onClick.Add(screen, [&screen] { screen.OnClickMoTM(); });
    userTab.onClick.Add(screen, [&screen] { screen.OnClickUserScore(); });
    settings.onClick.Add(screen, [&screen] { screen.OnClickSettings(); });
    return popup;
}

void BuildLeaderboardPanel(const MatchVotePanelContext& context, LeaderboardScreen& screen) {
    BuildLeaderboardWidgets(context.panel, screen);
}

}  // namespace qorvote::scenes
