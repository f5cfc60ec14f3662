#include "scenes/match/VotingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "module/voting/Carousel.h"
#include "module/voting/Initiation.h"
#include "module/voting/LoadPlayerCarouselCardDataTrigger.h"
#include "module/voting/PlayerCarouselCardView.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/VotingScreen.h"
#include "module/voting/WhiteRect.h"
#include "scenes/FacepaintSceneKit.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace kit;

namespace {

constexpr int kCards = 12;
constexpr float kCardStep = 30;          // degrees between cards
constexpr float kMarkerAngle = 180;      // the marker on the arc's far left
constexpr float kLoadZoneAngle = 15;     // out of sight, halfway between two rest positions
constexpr Vec2 kCardSize{380, 170};
constexpr Vec2 kCardCollider{200, 120};
// How far either side of a zone's angle a card still touches it: under 15 degrees, so that at most
// one card touches a zone and none touches the load zone at rest, and wide enough that the fastest
// fling (about 10 degrees a frame) cannot jump over a zone.
constexpr float kMarkerReach = 10;
constexpr float kLoadReach = 9;
constexpr float kHexSize = 140;
constexpr float kHexX = -110;            // the frame's centre on the card, toward the outside

const Color kGold = Color::FromBytes(0xf6, 0xc7, 0x00);
const Color kInk = Color::FromBytes(0x0b, 0x1d, 0x3a);
const Color kCardBack(0, 0, 0, 0.25f);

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

// A box placed by its centre in its parent's space, with the pivot at its centre.
GameObject& At(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 centre, Vec2 size) {
    auto& go = GameObject::Create(name, parent);
    auto& t = go.transform();
    t.anchorMin = t.anchorMax = anchor;
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = size;
    t.anchoredPosition = centre;
    return go;
}

engine::Text& TextAt(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size, float fontSize,
                     engine::Text::Anchor align, Color color = Color::White()) {
    auto& label = GameObject::Create(name, &At(name + "Area", parent, {0.5f, 0.5f}, centre, size))
                      .AddComponent<engine::Text>();
    label.transform().Stretch();
    label.fontSize = fontSize;
    label.alignment = align;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

// A square zone that a card's collider touches while the card is within `reach` degrees of it.
Vec2 ZoneSize(float radius, float reach) {
    const float half = std::max(10.0f, radius * std::tan(reach * engine::kDeg2Rad) - kCardCollider.y / 2);
    return {2 * half, 2 * half};
}

Vec2 OnCircle(float radius, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// One card on the wheel at `angle`, turned so that it stands upright under the marker.
PlayerCarouselCardView& Card(int index, GameObject& wheel, float radius, float angle,
                             const engine::TexturePtr& placeholder) {
    using Align = engine::Text::Anchor;
    auto& card = At("PlayerCard" + std::to_string(index), &wheel, {0.5f, 0.5f}, OnCircle(radius, angle), kCardSize);
    card.transform().localEulerAngles.z = angle - kMarkerAngle;
    ImageIn(card, kCardBack).raycastTarget = false;
    card.AddComponent<engine::BoxCollider2D>().size = kCardCollider;
    auto& view = card.AddComponent<PlayerCarouselCardView>();
    view.placeholderHeadshotTexture = placeholder;

    auto& hex = At("Hex", &card, {0.5f, 0.5f}, {kHexX, 0}, {kHexSize, kHexSize});
    view.hex = &ImageIn(hex, Color::White());
    view.hex->raycastTarget = false;
    auto& shot = GameObject::Create("Headshot", &hex);
    shot.transform().Stretch();
    shot.transform().SetOffsets({6, 6}, {-6, -6});
    view.headshot = &shot.AddComponent<engine::RawImage>();
    view.headshot->texture = placeholder;
    view.headshot->raycastTarget = false;

    view.name = &TextAt("Name", &card, {60, 22}, {220, 56}, 30, Align::MiddleLeft);
    view.number = &TextAt("Number", &card, {60, -30}, {220, 44}, 28, Align::MiddleLeft, kGold);

    auto& detail = At("PlayerHighlightDetail", &card, {0.5f, 0.5f}, {170, 0}, {300, 170});
    view.playerHighlightDetail = &detail;
    view.highlightName = &TextAt("HighlightName", &detail, {0, 40}, {300, 60}, 36, Align::MiddleLeft);
    view.highlightName->fontStyle = engine::Text::FontStyle::Bold;
    auto& bar = At("Seperator", &detail, {0.5f, 0.5f}, {0, 4}, {300, 6});
    view.seperator = &ImageIn(bar, kGold);
    view.seperator->type = engine::Image::Type::Filled;
    view.seperator->fillAmount = 0;
    view.seperator->raycastTarget = false;
    view.highlightNumber = &TextAt("HighlightNumber", &detail, {-100, -36}, {100, 50}, 34, Align::MiddleLeft, kGold);
    view.highlightNumber->fontStyle = engine::Text::FontStyle::Bold;
    view.playerPosition = &TextAt("PlayerPosition", &detail, {50, -36}, {200, 50}, 26, Align::MiddleLeft);
    detail.SetActive(false);

    // The score sits under the frame, where neither the name nor the detail is; its "%" goes with it.
    view.voteScore = &TextAt("VoteScore", &hex, {-10, -kHexSize / 2 - 24}, {90, 40}, 30, Align::MiddleRight, kGold);
    view.voteScore->fontStyle = engine::Text::FontStyle::Bold;
    TextAt("Percent", &view.voteScore->gameObject(), {56, 0}, {30, 40}, 26, Align::MiddleLeft, kGold).SetText("%");
    view.voteScore->SetAlpha(0);
    return view;
}

}  // namespace

VotingWheelGeometry VotingWheelGeometry::ForScreen(int width, int height) {
    // Wide enough to fan the cards out, low enough to leave the headline and the vote bar free.
    return {std::min(0.6f * width, 0.3f * height)};
}

void BuildVotingPanelContent(GameObject& panel, VotingScreen& screen) {
    using Align = engine::Text::Anchor;
    const auto& e = engine::Engine::Current();
    const float radius = VotingWheelGeometry::ForScreen(e.screenWidth(), e.screenHeight()).radius;
    const auto placeholder = PlaceholderHeadshot();

    auto& week = Label("WeekNumber", &Area("WeekArea", &panel, {0.06f, 0.8f}, {0.94f, 0.86f}), "", 56);
    week.fontStyle = engine::Text::FontStyle::Bold;
    week.alignment = Align::MiddleLeft;

    // The carrier: the touch area of the wheel, moved to the configured height.
    auto& carrier = At("Carousel", &panel, {0.5f, 0.52f}, {0, 0}, {0, 2 * radius + 200});
    carrier.transform().anchorMin = {0, 0.52f};
    carrier.transform().anchorMax = {1, 0.52f};
    ImageIn(carrier, Color::Clear());
    auto& wheelCarousel = carrier.AddComponent<Carousel>();

    // The marker first: the cards and the screen subscribe to it as they are enabled.
    auto& markerObject = At("PlayerHighlightCard", &carrier, {1, 0.5f}, OnCircle(radius, kMarkerAngle), {0, 0});
    auto& marker = markerObject.AddComponent<PlayerHighlightCard>();
    auto& zone = markerObject.AddComponent<engine::BoxCollider2D>();
    zone.size = ZoneSize(radius, kMarkerReach);
    zone.isTrigger = true;
    auto& flip = At("HighlightCard", &markerObject, {0.5f, 0.5f}, {kHexX, 0}, {kHexSize * 1.5f + 24, kHexSize * 1.5f + 24});
    ImageIn(flip, kGold).raycastTarget = false;
    marker.highlightCard = &flip.transform();
    At("WhiteRect", &markerObject, {0.5f, 0.5f}, {0, 0}, {0, 0}).AddComponent<WhiteRect>();
    At("Initiation", &markerObject, {0.5f, 0.5f}, {0, 0}, {0, 0}).AddComponent<Initiation>();

    auto& wheelObject = At("Wheel", &carrier, {1, 0.5f}, {0, 0}, {0, 0});
    for (int i = 0; i < kCards; ++i) Card(i, wheelObject, radius, kMarkerAngle - kCardStep * i, placeholder);
    wheelCarousel.wheel = &wheelObject.transform();

    const Vec2 loadSize = ZoneSize(radius, kLoadReach);
    auto& loadObject = At("LoadPlayerCarouselCardDataTrigger", &carrier, {1, 0.5f}, OnCircle(radius, kLoadZoneAngle), loadSize);
    loadObject.transform().localEulerAngles.z = kLoadZoneAngle;
    auto& loadZone = loadObject.AddComponent<engine::BoxCollider2D>();
    loadZone.size = loadSize;
    loadZone.isTrigger = true;
    auto& load = loadObject.AddComponent<LoadPlayerCarouselCardDataTrigger>();

    // The prediction badge over the highlighted card.
    auto& badge = At("YourVote", &carrier, {1, 0.5f}, OnCircle(radius, kMarkerAngle) + Vec2{kHexX, kHexSize * 0.75f + 34},
                     {250, 52});
    ImageIn(badge, kGold).raycastTarget = false;
    Label("Text", &badge, "", 30, kInk).fontStyle = engine::Text::FontStyle::Bold;
    badge.SetActive(false);
    marker.yourVote = &badge;

    // The vote bar: its background fills while the wheel rests, the button in its middle.
    // Tinted black once voting is closed: a faint strip where the button was.
    marker.whitePixel = Plain(Color(1, 1, 1, 0.35f), "white pixel");
    marker.yellowVote = Plain(kGold, "yellow vote");
    auto& barObject = Area("VotingBg", &panel, {0.2f, 0.04f}, {0.8f, 0.115f});
    auto& bar = ImageIn(barObject);
    bar.sprite = marker.yellowVote;
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.raycastTarget = false;
    marker.votingBg = &bar;
    auto& voteObject = Area("VoteButton", &panel, {0.26f, 0.05f}, {0.74f, 0.105f});
    auto& voteButton = ButtonIn(voteObject, kInk);
    Label("Text", &voteObject, "", 44, kGold).fontStyle = engine::Text::FontStyle::Bold;
    marker.voteButton = &voteObject.transform();

    auto& snack = Area("SnackBar", &panel, {0.1f, 0.125f}, {0.9f, 0.165f});
    ImageIn(snack, Color(0, 0, 0, 0.8f)).raycastTarget = false;
    auto& snackGroup = Hidden(snack);
    auto& snackText = Label("SnackBarText", &snack, "", 34);

    // The confirmation window over everything; hidden, it lets every touch through.
    auto& window = Area("ConfirmationWindow", &panel, {0, 0}, {1, 1});
    auto& windowGroup = Hidden(window);
    ImageIn(window, Color(0, 0, 0, 0.7f));
    auto& box = Area("Box", &window, {0.08f, 0.36f}, {0.92f, 0.62f});
    ImageIn(box, kInk);
    auto& question = Label("Question", &Area("QuestionArea", &box, {0.06f, 0.42f}, {0.94f, 0.94f}), "", 44);
    auto& confirmObject = Area("Confirm", &box, {0.52f, 0.08f}, {0.94f, 0.34f});
    auto& confirmButton = ButtonIn(confirmObject, kGold);
    auto& confirmText = Label("Text", &confirmObject, "", 38, kInk);
    confirmText.fontStyle = engine::Text::FontStyle::Bold;
    auto& cancelObject = Area("Cancel", &box, {0.06f, 0.08f}, {0.48f, 0.34f});
    auto& cancelButton = ButtonIn(cancelObject, Color(1, 1, 1, 0.15f));
    auto& cancelText = Label("Text", &cancelObject, "", 38);
    marker.confirmationWindow = &windowGroup;
    marker.confirmationWindowText = &question;
    marker.confirmationWindowVote = &confirmText;
    marker.confirmationWindowCancel = &cancelText;

    screen.wheel = &wheelObject.transform();
    screen.carousel = &carrier.transform();
    screen.weekNumber = &week;
    screen.snackBarText = &snackText;
    screen.snackbarCG = &snackGroup;
    screen.loadPlayerCarouselCardDataTrigger = &load;

    voteButton.onClick.Add(marker, [&marker] { marker.OnClickVote(); });
    confirmButton.onClick.Add(marker, [&marker] { marker.OnClickConfirmVote(); });
    cancelButton.onClick.Add(marker, [&marker] { marker.OnClickConfirmationWindowCancel(); });
}

void BuildVotingPanel(const MatchVotePanelContext& context, VotingScreen& screen) {
    BuildVotingPanelContent(context.panel, screen);
}

}  // namespace qorvote::scenes
