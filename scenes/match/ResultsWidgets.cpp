#include "scenes/match/ResultsWidgets.h"

#include <cmath>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/config/ServerLoadImage.h"
#include "module/results/MatchCardView.h"
#include "module/results/MultipleWinnerView.h"
#include "module/results/PrizePopupView.h"
#include "module/results/WinnerRow.h"
#include "scenes/ChildGrid.h"
#include "scenes/FacepaintSceneKit.h"

namespace qorvote::scenes {

using engine::Color;
using engine::GameObject;
using namespace kit;

namespace {

const Color kInk(0.09f, 0.1f, 0.14f, 1);
const Color kAccent(0.78f, 0.06f, 0.18f, 1);
const Color kVote(1.0f, 0.8f, 0.1f, 1);
const Color kDim(0, 0, 0, 0.65f);

engine::Text& TextIn(const std::string& name, GameObject& parent, engine::Vec2 min, engine::Vec2 max,
                     float size, Color color = kInk) {
    auto& label = Label(name, &Area(name + "Area", &parent, min, max), "", size, color);
    return label;
}

// A square picture of `side` pixels centred at `anchor` of its parent.
GameObject& Square(const std::string& name, GameObject& parent, engine::Vec2 anchor, float side) {
    auto& go = GameObject::Create(name, &parent);
    go.transform().anchorMin = go.transform().anchorMax = anchor;
    go.transform().sizeDelta = {side, side};
    return go;
}

engine::Button& TextButton(const std::string& name, GameObject& parent, engine::Vec2 min, engine::Vec2 max,
                           const std::string& text, Color fill, Color ink) {
    auto& go = Area(name, &parent, min, max);
    auto& button = ButtonIn(go, fill);
    Label(name + "Label", &go, text, 40, ink).fontStyle = engine::Text::FontStyle::Bold;
    return button;
}

// A full-screen dimmed layer, closed, with a white box in it.
GameObject& PopupLayer(const std::string& name, GameObject& parent, engine::Vec2 boxMin, engine::Vec2 boxMax,
                       GameObject** box) {
    auto& layer = Area(name, &parent, {0, 0}, {1, 1});
    Hidden(layer);
    ImageIn(layer, kDim);  // takes the touches meant for what lies below while open
    *box = &Area(name + "Box", &layer, boxMin, boxMax);
    ImageIn(**box, Color::White());
    return layer;
}

}  // namespace

engine::TexturePtr SolidTexture(int w, int h, Color color, const char* name) {
    auto texture = engine::Texture::Create(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x, y, color);
    return texture;
}

engine::TexturePtr DiscTexture(int size, Color color, const char* name) {
    auto texture = engine::Texture::Create(size, size, name);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float inside = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);  // soft edge
            texture->SetPixel(x, y, Color(color.r, color.g, color.b, color.a * inside));
        }
    return texture;
}

MatchCardView& BuildMatchCard(GameObject& wheel, int index) {
    auto& card = GameObject::Create("MatchCard" + std::to_string(index), &wheel);
    const float angle = -30.0f * index;
    const float radians = (180.0f + angle) * 3.14159265f / 180.0f;
    card.transform().sizeDelta = {kMatchCardWidth, kMatchCardHeight};
    card.transform().anchoredPosition = {kResultsWheelRadius * std::cos(radians),
                                         kResultsWheelRadius * std::sin(radians)};
    card.transform().localEulerAngles = {0, 0, angle};
    auto& cardButton = ButtonIn(card, Color::White());
    cardButton.transition = engine::Button::Transition::None;
    card.AddComponent<engine::BoxCollider2D>().size = {100, 100};

    auto& view = card.AddComponent<MatchCardView>();
    view.nonWinnerBg = engine::Sprite::Create(SolidTexture(4, 4, Color(1, 1, 1, 0.96f), "card"), "card");
    view.gameNumber = &TextIn("GameNumber", card, {0.04f, 0.8f}, {0.62f, 0.97f}, 34);
    view.gameNumber->fontStyle = engine::Text::FontStyle::Bold;
    view.gameNumber->alignment = engine::Text::Anchor::MiddleLeft;

    auto logo = [&](const char* name, float x) -> engine::RawImage& {
        auto& go = Square(name, card, {x, 0.53f}, 150);
        auto& raw = go.AddComponent<engine::RawImage>();
        raw.raycastTarget = false;
        raw.color = Color(1, 1, 1, 1);
        return raw;
    };
    view.homeTeam = &logo("HomeTeam", 0.13f);
    view.awayTeam = &logo("AwayTeam", 0.47f);
    view.atOrVs = &TextIn("AtOrVs", card, {0.23f, 0.3f}, {0.37f, 0.76f}, 36, kAccent);
    view.yourAnswer = &TextIn("YourAnswer", card, {0.04f, 0.02f}, {0.62f, 0.3f}, 26);
    view.yourAnswer->alignment = engine::Text::Anchor::MiddleLeft;
    view.yourAnswer->gameObject().SetActive(false);

    view.winnerText = &TextIn("WinnerText", card, {0.64f, 0.82f}, {0.96f, 0.98f}, 28, Color::Black());
    view.winnerText->fontStyle = engine::Text::FontStyle::Bold;
    auto& winner = Square("Winner", card, {0.8f, 0.44f}, 220);
    auto& winnerPicture = winner.AddComponent<engine::RawImage>();
    winnerPicture.color = Color::White();
    auto& winnerButton = winner.AddComponent<engine::Button>();
    view.winner = &winnerPicture;

    auto& marker = Square("MultipleWinner", card, {0.93f, 0.74f}, 72);
    auto& badge = ImageIn(marker, kVote);
    badge.sprite = engine::Sprite::Create(DiscTexture(72, Color::White(), "badge"), "badge");
    badge.raycastTarget = false;
    marker.AddComponent<engine::Button>();
    Label("MultipleWinnerLabel", &marker, "=", 44, kInk).fontStyle = engine::Text::FontStyle::Bold;
    marker.SetActive(false);
    view.MultipleWinner = &marker;

    auto& voteNow = Area("VoteNow", &card, {0.64f, 0.3f}, {0.96f, 0.62f});
    auto& visual = Area("VoteNowVisual", &voteNow, {0, 0}, {1, 1});
    auto& voteImage = ImageIn(visual, kVote);
    auto& voteButton = voteNow.AddComponent<engine::Button>();
    voteButton.targetGraphic = &voteImage;
    Label("VoteNowLabel", &visual, "", 40, kInk).fontStyle = engine::Text::FontStyle::Bold;
    voteNow.SetActive(false);
    view.VoteNow = &voteNow;

    cardButton.onClick.Add(view, [&view] { view.OnClickCard(); });
    winnerButton.onClick.Add(view, [&view] { view.OnClickMultipleWinners(); });
    voteButton.onClick.Add(view, [&view] { view.OnClickVoteNow(); });
    return view;
}

void RegisterWinnerRowTemplate(engine::Engine& engine) {
    engine.RegisterTemplate("Prefab/WinnerRow", [](GameObject* parent) -> GameObject& {
        auto& root = GameObject::Create("WinnerRow", parent);
        root.transform().sizeDelta = {780, 150};
        auto& row = root.AddComponent<WinnerRow>();
        auto& headshot = Area("PlayerHeadshot", &root, {0, 0.03f}, {0.18f, 0.97f});
        row.playerHeadshot = &headshot.AddComponent<engine::RawImage>();
        row.playerHeadshot->raycastTarget = false;
        row.playerNumberAndName = &TextIn("PlayerNumberAndName", root, {0.21f, 0.5f}, {0.8f, 1}, 36);
        row.playerNumberAndName->fontStyle = engine::Text::FontStyle::Bold;
        row.playerNumberAndName->alignment = engine::Text::Anchor::MiddleLeft;
        row.playerPosition = &TextIn("PlayerPosition", root, {0.21f, 0}, {0.8f, 0.5f}, 28);
        row.playerPosition->alignment = engine::Text::Anchor::MiddleLeft;
        row.votingPercent = &TextIn("VotingPercent", root, {0.8f, 0}, {1, 1}, 40, kAccent);
        row.votingPercent->fontStyle = engine::Text::FontStyle::Bold;
        return root;
    });
}

MultipleWinnerView& BuildWinnersPopup(GameObject& parent) {
    RegisterWinnerRowTemplate(engine::Engine::Current());
    GameObject* box = nullptr;
    auto& layer = PopupLayer("WinnersPopup", parent, {0.06f, 0.18f}, {0.94f, 0.82f}, &box);
    auto& view = layer.AddComponent<MultipleWinnerView>();
    view.cg = layer.GetComponent<engine::CanvasGroup>();
    auto& rows = Area("Rows", box, {0.04f, 0.14f}, {0.96f, 0.97f});
    auto& grid = rows.AddComponent<ChildGrid>();
    grid.columns = 1;
    grid.cell = {0, 165};
    view.popUp = &rows.transform();
    view.placeHolderTexture = DiscTexture(128, Color(0.75f, 0.76f, 0.8f, 1), "player placeholder");
    auto& close = TextButton("CloseWinners", *box, {0.3f, 0.02f}, {0.7f, 0.11f}, "OK", kAccent, Color::White());
    close.onClick.Add(view, [&view] { view.HideMultipleWinner(); });
    return view;
}

PrizePopupView& BuildPrizePopup(GameObject& parent) {
    GameObject* box = nullptr;
    auto& layer = PopupLayer("PrizePopup", parent, {0.08f, 0.24f}, {0.92f, 0.76f}, &box);
    auto& view = layer.AddComponent<PrizePopupView>();
    view.cg = layer.GetComponent<engine::CanvasGroup>();
    view.title = &TextIn("PrizeTitle", *box, {0.05f, 0.86f}, {0.95f, 0.98f}, 46, kAccent);
    view.title->fontStyle = engine::Text::FontStyle::Bold;
    auto& picture = Area("PrizeImage", box, {0.08f, 0.2f}, {0.92f, 0.85f});
    auto& raw = picture.AddComponent<engine::RawImage>();
    view.defaultPrizeTex = SolidTexture(4, 4, Color(0.9f, 0.9f, 0.92f, 1), "no prize");
    raw.texture = view.defaultPrizeTex;
    auto& loader = picture.AddComponent<ServerLoadImage>();
    loader.offlineMode = false;
    view.prizeImage = &loader;
    auto& open = picture.AddComponent<engine::Button>();
    open.onClick.Add(view, [&view] { view.OnClickPrize(); });
    auto& close = TextButton("ClosePrize", *box, {0.3f, 0.03f}, {0.7f, 0.16f}, "OK", kAccent, Color::White());
    close.onClick.Add(view, [&view] { view.HidePrizePopUp(); });
    return view;
}

}  // namespace qorvote::scenes
