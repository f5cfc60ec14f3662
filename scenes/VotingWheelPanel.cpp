#include "scenes/VotingWheelPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "module/voting/Carousel.h"
#include "module/voting/Initiation.h"
#include "module/voting/LoadPlayerCarouselCardDataTrigger.h"
#include "module/voting/PlayerCarouselCardView.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/WhiteRect.h"
#include "scenes/SceneTexts.h"
#include "scenes/VotePalette.h"

namespace qorvote::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Align = engine::Text::Anchor;
using Style = engine::Text::FontStyle;

namespace {

constexpr Color kGold = Color::FromBytes(0xf6, 0xc7, 0x00);
constexpr Color kInk = palette::kBar;
constexpr Color kCardBack(0, 0, 0, 0.25f);
constexpr Color kSnack(0, 0, 0, 1);  // opaque: cards turning behind never show through the text
constexpr Color kVeil(0, 0, 0, 0.7f);
constexpr Color kCancel(1, 1, 1, 0.15f);

// Boxes of the panel, as fractions of its content area, top first.
// The wheel's words, the same in both votes (the configuration's replace the three buttons').
namespace text {
constexpr Words YourVote{"Your vote", "Tu voto", "El teu vot", "Zure botoa"};
constexpr Words Vote{"VOTE", "VOTAR", "VOTA", "BOZKATU"};
constexpr Words Cancel{"CANCEL", "CANCELAR", "CANCEL\u00b7LA", "UTZI"};
constexpr Words Confirm{"CONFIRM", "CONFIRMAR", "CONFIRMA", "BERRETSI"};
}  // namespace text

namespace box {
// The configured height of the wheel counts from this area's middle.
constexpr Box WheelArea{{0, 0.3f}, {1, 1}};
// Above the scene's background sponsor at the foot of the screen.
constexpr Box SnackBar{{0.1f, 0.197f}, {0.9f, 0.245f}};
constexpr Box VotingBg{{0.2f, 0.095f}, {0.8f, 0.185f}};
constexpr Box VoteButton{{0.26f, 0.108f}, {0.74f, 0.172f}};
// The confirmation window covers the whole panel.
constexpr Box Dialog{{0.08f, 0.36f}, {0.92f, 0.62f}};
constexpr Box Question{{0.06f, 0.42f}, {0.94f, 0.94f}};
constexpr Box Cancel{{0.06f, 0.08f}, {0.48f, 0.34f}};
constexpr Box Confirm{{0.52f, 0.08f}, {0.94f, 0.34f}};
}  // namespace box

// The wheel, in pixels and degrees.
namespace wheel {
constexpr int Cards = 12;
constexpr float Step = 30;          // between cards
constexpr float MarkerAngle = 180;  // the marker on the arc's far left
// How far either side of a zone's angle a card still touches it: under 15 degrees, so that at
// most one card touches a zone and none touches the load zone at rest, and wide enough that the
// fastest fling (about 10 degrees a frame) cannot jump over a zone.
constexpr float MarkerReach = 10;
constexpr float LoadReach = 9;
constexpr Vec2 Card{380, 170};
constexpr Vec2 CardCollider{200, 120};
constexpr float Hex = 140;          // the frame, toward the outside of the card
constexpr float HexX = -110;
constexpr float HighlightScale = 1.5f;
}  // namespace wheel

// A fixed-size element centred at `centre` pixels from `anchor` of its parent.
Box At(Vec2 centre, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    Box b = Box::Pinned(anchor, size, centre);
    b.pivot = {0.5f, 0.5f};
    return b;
}

Vec2 OnCircle(float radius, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// A square zone that a card's collider touches while the card is within `reach` degrees of it.
Vec2 ZoneSize(float radius, float reach) {
    const float half = std::max(10.0f, radius * std::tan(reach * engine::kDeg2Rad) - wheel::CardCollider.y / 2);
    return {2 * half, 2 * half};
}

engine::BoxCollider2D& Collider(GameObject& go, Vec2 size, bool trigger) {
    auto& c = go.AddComponent<engine::BoxCollider2D>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

engine::SpritePtr Plain(Color c, const char* name) {
    auto t = engine::Texture::Create(1, 1, name);
    t->SetPixel(0, 0, c);
    return engine::Sprite::Create(t, name);
}

// A grey head and shoulders, shown until a player's headshot is in the image cache.
engine::TexturePtr PlaceholderHeadshot() {
    constexpr int n = 64;
    auto t = engine::Texture::Create(n, n, "player placeholder");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x - 31.5f, head = y - 22.0f, body = y - 64.0f;
            const bool inside = dx * dx + head * head < 13 * 13 || dx * dx + body * body < 28 * 28;
            t->SetPixel(x, y, inside ? Color(0.62f, 0.66f, 0.72f, 1) : Color(0.27f, 0.31f, 0.38f, 1));
        }
    return t;
}

// One card on the wheel at `angle`, turned so that it stands upright under the marker.
PlayerCarouselCardView& Card(int index, GameObject& wheelObject, float radius, float angle,
                             const engine::TexturePtr& placeholder) {
    auto& card = Area(wheelObject, "PlayerCard" + std::to_string(index), At(OnCircle(radius, angle), wheel::Card));
    card.transform().localEulerAngles.z = angle - wheel::MarkerAngle;
    AddPicture(card, {.color = kCardBack});
    Collider(card, wheel::CardCollider, false);
    auto& view = card.AddComponent<PlayerCarouselCardView>();
    view.placeholderHeadshotTexture = placeholder;

    view.hex = &Picture(card, "Hex", At({wheel::HexX, 0}, {wheel::Hex, wheel::Hex}));
    auto& shot = Area(view.hex->gameObject(), "Headshot");
    shot.transform().SetOffsets({6, 6}, {-6, -6});
    view.headshot = &AddRawPicture(shot);
    view.headshot->texture = placeholder;
    // The score sits under the frame, where neither the name nor the detail is; "%" goes with it.
    view.voteScore = &Label(view.hex->gameObject(), "VoteScore", At({-10, -wheel::Hex / 2 - 24}, {90, 40}), "",
                            {.size = 30, .color = kGold, .align = Align::MiddleRight, .style = Style::Bold});
    Label(view.voteScore->gameObject(), "Percent", At({56, 0}, {30, 40}), "%",
          {.size = 26, .color = kGold, .align = Align::MiddleLeft});
    view.voteScore->SetAlpha(0);
    view.voteScore->gameObject().SetActive(false);  // with its "%", until a model shows the score

    // Right of the frame (which ends 40 left of the card's middle), two lines high.
    view.name = &Label(card, "Name", At({80, 20}, {210, 76}), "", {.size = 30, .align = Align::MiddleLeft});
    view.number = &Label(card, "Number", At({80, -45}, {210, 44}), "",
                         {.size = 28, .color = kGold, .align = Align::MiddleLeft});

    auto& detail = Area(card, "PlayerHighlightDetail", At({170, 0}, {300, 170}));
    view.playerHighlightDetail = &detail;
    // The card's dark box carried on to the right, under the longer highlighted name and its line.
    Picture(detail, "DetailBack", At({110, 0}, {180, 170}), {.color = kCardBack});
    // Room for a name on two lines above the separator.
    view.highlightName = &Label(detail, "HighlightName", At({15, 52}, {330, 84}), "",
                                {.size = 32, .align = Align::LowerLeft, .style = Style::Bold});
    view.seperator = &Picture(detail, "Seperator", At({0, 4}, {300, 6}), {.color = kGold});
    view.seperator->type = engine::Image::Type::Filled;
    view.seperator->fillAmount = 0;
    view.highlightNumber = &Label(detail, "HighlightNumber", At({-100, -36}, {100, 50}), "",
                                  {.size = 34, .color = kGold, .align = Align::MiddleLeft, .style = Style::Bold});
    view.playerPosition = &Label(detail, "PlayerPosition", At({50, -36}, {200, 50}), "",
                                 {.size = 26, .align = Align::MiddleLeft});
    detail.SetActive(false);
    return view;
}

}  // namespace

float VotingWheelRadius(int screenWidth, int screenHeight) {
    return std::min(0.6f * screenWidth, 0.3f * screenHeight);
}

VotingWheelPanel BuildVotingWheelPanel(GameObject& panel, Box content, float loadZoneAngle) {
    const Vec2 canvas = CanvasSize(panel);
    const float radius = VotingWheelRadius(int(canvas.x), int(canvas.y));
    const auto placeholder = PlaceholderHeadshot();
    auto& area = Area(panel, "Content", content);

    // The carrier: the wheel's touch area across the panel, moved to the configured height.
    auto& carrier = Area(Area(area, "WheelArea", box::WheelArea), "Carousel", {{0, 0.5f}, {1, 0.5f}});
    carrier.transform().sizeDelta = {0, 2 * radius + 200};
    AddPicture(carrier, {.color = Color::Clear(), .catchesTouches = true});
    auto& wheelCarousel = carrier.AddComponent<Carousel>();

    // The marker first: the cards and the screen subscribe to it as they are enabled.
    const Vec2 markerAt = OnCircle(radius, wheel::MarkerAngle);
    auto& markerObject = Area(carrier, "PlayerHighlightCard", At(markerAt, {0, 0}, {1, 0.5f}));
    auto& marker = markerObject.AddComponent<PlayerHighlightCard>();
    Collider(markerObject, ZoneSize(radius, wheel::MarkerReach), true);
    const float frame = wheel::Hex * wheel::HighlightScale + 24;
    marker.highlightCard = &Picture(markerObject, "HighlightCard", At({wheel::HexX, 0}, {frame, frame}), {.color = kGold})
                                .transform();
    Area(markerObject, "WhiteRect").AddComponent<WhiteRect>();
    Area(markerObject, "Initiation").AddComponent<Initiation>();

    auto& wheelObject = Area(carrier, "Wheel", At({0, 0}, {0, 0}, {1, 0.5f}));
    for (int i = 0; i < wheel::Cards; ++i)
        Card(i, wheelObject, radius, wheel::MarkerAngle - wheel::Step * i, placeholder);
    wheelCarousel.wheel = &wheelObject.transform();

    const Vec2 loadSize = ZoneSize(radius, wheel::LoadReach);
    auto& loadObject = Area(carrier, "LoadPlayerCarouselCardDataTrigger",
                            At(OnCircle(radius, loadZoneAngle), loadSize, {1, 0.5f}));
    loadObject.transform().localEulerAngles.z = loadZoneAngle;
    Collider(loadObject, loadSize, true);
    auto& load = loadObject.AddComponent<LoadPlayerCarouselCardDataTrigger>();

    // The prediction badge over the highlighted card.
    auto& badge = Picture(carrier, "YourVote", At(markerAt + Vec2{wheel::HexX, frame / 2 + 22}, {250, 52}, {1, 0.5f}),
                          {.color = kGold})
                      .gameObject();
    Label(badge, "Text", Box::Full(), Say(text::YourVote), {.size = 30, .color = kInk, .style = Style::Bold});
    badge.SetActive(false);
    marker.yourVote = &badge;

    auto& snack = Panel(area, "SnackBar", box::SnackBar, {.hidden = true});
    AddPicture(snack.gameObject(), {.color = kSnack});
    auto& snackText = Label(snack.gameObject(), "SnackBarText", Box::Full(), "", {.size = 34});

    // The vote bar: its background fills while the wheel rests; the button in its middle.
    marker.yellowVote = Plain(kGold, "yellow vote");
    // Once voting is closed the bar shows nothing: no empty box where the button was.
    marker.whitePixel = Plain(Color(1, 1, 1, 0), "white pixel");
    auto& bar = Picture(area, "VotingBg", box::VotingBg);
    bar.sprite = marker.yellowVote;
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    marker.votingBg = &bar;
    // The scene's own texts stand until the language's arrive (a scene whose configuration
    // request is cut short keeps them).
    auto vote = Button(area, "VoteButton", box::VoteButton,
                       {.color = kInk, .text = Say(text::Vote), .label = {.size = 44, .color = kGold, .style = Style::Bold}});
    marker.voteButton = &vote.object.transform();
    // Clear of a home indicator, with the sponsor under them.
    for (GameObject* go : {&snack.gameObject(), &bar.gameObject(), &vote.object}) KeepSafe(*go);

    // The confirmation window over everything; hidden, it lets every touch through.
    auto& window = Panel(panel, "ConfirmationWindow", Box::Full(), {.hidden = true, .background = kVeil});
    auto& dialog = Picture(window.gameObject(), "Dialog", box::Dialog, {.color = kInk, .catchesTouches = true}).gameObject();
    auto& question = Label(dialog, "Question", box::Question, "", {.size = 44});
    auto cancel = Button(dialog, "Cancel", box::Cancel, {.color = kCancel, .text = Say(text::Cancel), .label = {.size = 38}});
    auto confirm = Button(dialog, "Confirm", box::Confirm,
                          {.color = kGold, .text = Say(text::Confirm), .label = {.size = 38, .color = kInk, .style = Style::Bold}});

    // References.
    marker.confirmationWindow = &window;
    marker.confirmationWindowText = &question;
    marker.confirmationWindowVote = confirm.label;
    marker.confirmationWindowCancel = cancel.label;

    // Bindings.
    vote.button.onClick.Add(marker, [&marker] { marker.OnClickVote(); });
    confirm.button.onClick.Add(marker, [&marker] { marker.OnClickConfirmVote(); });
    cancel.button.onClick.Add(marker, [&marker] { marker.OnClickConfirmationWindowCancel(); });
    return {area, wheelObject.transform(), carrier.transform(), snack, snackText, load};
}

}  // namespace qorvote::scenes
