/*
 * Builds a screen with a shooter leaderboard above a shareable player card, plus a turning badge
 * in the top corner. The visible parts are made first; the components that drive them are then
 * added, given pointers to those parts and bound to the buttons. Leaderboard rows are not made
 * during the build: the leaderboard component receives a row-making function and the parent for
 * its rows. The card has its own camera and texture, so that it can be drawn as a picture apart
 * from the rest of the screen. A separate controller object is created last and pointed at the
 * finished leaderboard.
 */
#include "scenes/ThirdFeatureScene.h"

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "module/leaderboard/shooter/LeaderBoardRow.h"
#include "module/leaderboard/shooter/LeaderBoardScreen.h"
#include "module/leaderboard/shooter/RotationCorrector.h"
#include "module/leaderboard/shooter/ShooterSceneController.h"
#include "module/common/SceneIndices.h"
#include "module/results/ShareCardScreen.h"
#include "scenes/Analytics.h"
#include "scenes/ChildGrid.h"
#include "scenes/Layout.h"
#include "scenes/SceneTexts.h"
#include "scenes/PaintedSprite.h"
#include "scenes/Spinner.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;
using Align = engine::Text::Anchor;

const Color kBackground{0.04f, 0.1f, 0.08f, 1};
const Color kRow{0.09f, 0.2f, 0.16f, 1};
const Color kGreen{0.2f, 0.85f, 0.45f, 1};
const Color kCard{0.96f, 0.96f, 0.92f, 1};
const Color kInk{0.06f, 0.12f, 0.1f, 1};
constexpr float kRowHeight = 96, kRowGap = 12;

// The screen, top to bottom.
// The scene's words.
namespace text {
// The phrases run English, Spanish, Catalan, Basque; swapping two of them would show the wrong
// language without any compile error.
constexpr Words Back{"< BACK", "< VOLVER", "< TORNA", "< ITZULI"};
constexpr Words Title{"TOP SHOOTERS", "MEJORES TIRADORES", "MILLORS TIRADORS", "JAURTITZAILE ONENAK"};
constexpr Words Rank{"RANK", "PUESTO", "LLOC", "POSTUA"};
constexpr Words Player{"PLAYER", "JUGADOR", "JUGADOR", "JOKALARIA"};
constexpr Words Score{"SCORE", "PUNTOS", "PUNTS", "PUNTUAK"};
constexpr Words PlayAgain{"PLAY AGAIN", "JUGAR OTRA VEZ", "TORNA A JUGAR", "JOKATU BERRIRO"};
constexpr Words Live{"LIVE", "DIRECTO", "DIRECTE", "ZUZENEAN"};
constexpr Words CardTitle{"MY SHOOTER CARD", "MI TARJETA DE TIRADOR", "LA MEVA TARGETA DE TIRADOR",
                          "NIRE JAURTITZAILE TXARTELA"};
constexpr Words BestStreak{"BEST STREAK", "MEJOR RACHA", "MILLOR RATXA", "BOLADA ONENA"};
constexpr Words HighScore{"HIGH SCORE", "R\u00c9CORD", "R\u00c8CORD", "ERREKORRA"};
constexpr Words ShareCard{"SHARE CARD", "COMPARTIR TARJETA", "COMPARTEIX LA TARGETA", "PARTEKATU TXARTELA"};
}  // namespace text

namespace box {
constexpr Box Back{{0.03f, 0.91f}, {0.25f, 0.97f}};
constexpr Box Title{{0.27f, 0.91f}, {0.79f, 0.97f}};
// Equal minimum and maximum corners make a single anchor point, so the badge keeps its 150 by 150
// size instead of scaling with the screen.
constexpr Box Badge{{0.87f, 0.94f}, {0.87f, 0.94f}, {150, 150}, {0, 0}, {0.5f, 0.5f}};  // turns about its centre
constexpr Box Columns{{0.05f, 0.845f}, {0.95f, 0.885f}};
constexpr Box Rows{{0.05f, 0.56f}, {0.95f, 0.84f}};
constexpr Box PlayAgain{{0.25f, 0.48f}, {0.75f, 0.54f}};
// The size comes from the same constants as the camera's texture, which keeps the card and its
// picture one to one. Change the constants, not this box.
constexpr Box Card = Box::Pinned({0.5f, 0.285f}, {kShareCardWidth, kShareCardHeight});
constexpr Box Share{{0.25f, 0.05f}, {0.75f, 0.11f}};
// Inside the card: its title over three figures, each over its caption.
constexpr Box CardTitle{{0.05f, 0.72f}, {0.95f, 0.95f}};
// Figures and captions cover the same horizontal span, 0.04 to 0.96, so that splitting both in
// three puts a caption straight under its figure.
constexpr Box Figures{{0.04f, 0.3f}, {0.96f, 0.7f}};
constexpr Box Captions{{0.04f, 0.1f}, {0.96f, 0.3f}};
// A row's cells.
constexpr Box Rank{{0.03f, 0}, {0.18f, 1}};
// The column headings use these cells as well as the rows. They line up because the heading strip
// and the list both span 0.05 to 0.95 of the board, so moving one of the two sideways means moving
// the other.
constexpr Box UserName{{0.2f, 0}, {0.75f, 1}};
constexpr Box Score{{0.75f, 0}, {0.96f, 1}};
}  // namespace box

// A ring of eight dots, so that its turning shows.
engine::SpritePtr Ring() {
    // The circle is cut into eight sectors of 45 degrees, and the first half of a sector is
    // painted. An angle of 1.0 radian leaves 0.215 after removing one sector of 0.785, which is
    // under 0.393, so it is white; 0.5 stays 0.5 and is clear. fmod keeps the sign of its input,
    // so the even pattern depends on angles that are not negative. The outer radius of 47 stays
    // just under half the 96-pixel side.
    return PaintedSprite(96, 96, [](int x, int y) {
        const Polar p = PolarOf(x, y, 96);
        const bool dot = std::fmod(p.angle, float(M_PI) / 4) < float(M_PI) / 8;
        return p.r > 38 && p.r < 47 && dot ? Color::White() : Color::Clear();
    });
}

// The row template: its own height, spread across by the list's layout.
GameObject& ShooterRow(GameObject* parent) {
    auto& row = GameObject::Create("LeaderBoardRow", parent);
    row.transform().sizeDelta = {0, kRowHeight};
    AddPicture(row, {.color = kRow});
    auto& view = row.AddComponent<LeaderBoardRow>();
    // The texts start empty, and the view points at the labels of its own row, so filling one row
    // leaves the others alone.
    view.Rank = &Label(row, "Rank", box::Rank, "", {.size = 42, .color = kGreen, .align = Align::MiddleLeft});
    view.UserName = &Label(row, "UserName", box::UserName, "", {.size = 42, .align = Align::MiddleLeft});
    view.Score = &Label(row, "Score", box::Score, "", {.size = 42, .align = Align::MiddleRight});
    return row;
}

}  // namespace

// Call order inside matters in two places: a component is added after the parts it points at, and
// the replay button's analytics listener goes in before the one that replays.
void BuildThirdFeatureScene() {
    auto& canvas = Canvas();
    AddPicture(canvas, {.color = kBackground});

    // The shooter leaderboard, shown from the start.
    auto& boardGroup = Panel(canvas, "LeaderBoardScreen", Box::Full());
    auto& board = boardGroup.gameObject();
    const TextStyle bold{.size = 44, .style = engine::Text::FontStyle::Bold};
    auto back = Button(board, "BackButton", box::Back, {.color = kRow, .text = Say(text::Back), .label = bold});
    KeepSafe(back.object);
    Label(board, "Title", box::Title, Say(text::Title), {.size = 46, .color = kGreen, .style = engine::Text::FontStyle::Bold});
    auto& columns = Area(board, "Columns");
    columns.transform().Stretch(box::Columns.min, box::Columns.max);
    const TextStyle caption{.size = 30, .color = Color(0.7f, 0.8f, 0.75f, 1)};
    Label(columns, "Rank", box::Rank, Say(text::Rank), {.size = 30, .color = caption.color, .align = Align::MiddleLeft});
    Label(columns, "UserName", box::UserName, Say(text::Player), {.size = 30, .color = caption.color, .align = Align::MiddleLeft});
    Label(columns, "Score", box::Score, Say(text::Score), {.size = 30, .color = caption.color, .align = Align::MiddleRight});
    auto& rows = Area(board, "Rows", box::Rows);
    auto& layout = rows.AddComponent<ChildGrid>();
    layout.columns = 1;
    layout.stretchAcross = true;
    // A step of 108 pixels holds a 96-pixel row and a 12-pixel gap. The width is 0 because the
    // stretch setting supplies it.
    layout.cell = {0, kRowHeight + kRowGap};
    auto playAgain = Button(board, "PlayAgainButton", box::PlayAgain, {.color = kGreen, .text = Say(text::PlayAgain),
                                                                        .label = {.size = 44, .color = kInk, .style = engine::Text::FontStyle::Bold}});

    // A badge that turns; its label keeps the orientation it was made with.
    auto& badge = Picture(board, "Badge", box::Badge, {.color = kGreen});
    badge.sprite = Ring();
    // Replaces the default of 45; at 60 degrees a second a full turn takes six seconds.
    badge.gameObject().AddComponent<Spinner>().degreesPerSecond = 60;
    // The word sits inside the ring's dashes, whatever the language's length.
    constexpr Box kInsideRing{{0.08f, 0.3f}, {0.92f, 0.7f}, {0, 0}, {0, 0}, {0.5f, 0.5f}};
    auto& upright = Label(badge.gameObject(), "Live", kInsideRing, Say(text::Live), {.size = 18, .color = kGreen, .style = engine::Text::FontStyle::Bold});
    // The word is a child of the badge and would inherit its rotation; this component works
    // against that so the word can still be read.
    upright.gameObject().AddComponent<RotationCorrector>();

    // The share card, drawn one to one into its camera's picture.
    auto& card = Picture(canvas, "ShareCard", box::Card, {.color = kCard});
    auto& cardObject = card.gameObject();
    Label(cardObject, "Title", box::CardTitle, Say(text::CardTitle), {.size = 44, .color = kInk, .style = engine::Text::FontStyle::Bold});
    // Three lists share one index: 0 is the score, 1 the best streak, 2 the high score. The
    // captions, the starting figures and the pointers given to the share card further down must
    // keep this order, or a value lands over the wrong caption.
    const std::string captions[] = {Say(text::Score), Say(text::BestStreak), Say(text::HighScore)};
    const char* figures[] = {"12", "3", "12"};  // the card's own figures until a game sets them
    // Uninitialised until the loop below fills all three places, so nothing may read it before
    // then.
    engine::Text* figureLabels[3];
    for (int i = 0; i < 3; ++i) {
        figureLabels[i] = &Label(cardObject, std::string("Figure") + std::to_string(i), box::Figures.Across(i, 3, 0.04f),
                                 figures[i], {.size = 96, .color = kInk, .style = engine::Text::FontStyle::Bold});
        Label(cardObject, std::string("Caption") + std::to_string(i), box::Captions.Across(i, 3, 0.04f), captions[i],
              {.size = 28, .color = Color(0.3f, 0.4f, 0.35f, 1)});
    }
    auto& camera = cardObject.AddComponent<engine::Camera>();
    // Both constants are whole numbers, so the casts lose nothing: 840 by 480 pixels. A fractional
    // size would be cut down and no longer match the card.
    camera.targetTexture = engine::RenderTexture::Create(int(kShareCardWidth), int(kShareCardHeight), "ShareCard");
    // The subject is the card with its labels. The share button is made under the canvas, not
    // under the card, and so is no part of the subject.
    camera.subject = &cardObject;
    auto share = Button(canvas, "ShareButton", box::Share, {.color = kGreen, .text = Say(text::ShareCard),
                                                             .label = {.size = 44, .color = kInk, .style = engine::Text::FontStyle::Bold}});

    // References and bindings.
    auto& screen = board.AddComponent<LeaderBoardScreen>();
    // The row template is a plain function here, so a call yields a new row under whatever parent
    // it is given.
    screen.leaderBoardRow = ShooterRow;
    screen.leaderBoardRowParent = &rows;
    back.button.onClick.Add(screen, [&screen] { screen.OnClickBack(); });
    auto& analytics = AddAnalytics();
    ReportPage(boardGroup, AnalyticsPage::ThirdLeaderboard);
    // Bound ahead of the replay listener, since replaying opens the scene afresh. With listeners
    // run in the order they were added, the event is recorded before this scene goes.
    playAgain.button.onClick.Add(analytics, [&analytics] { analytics.Track(PlayAgainEvent()); });
    playAgain.button.onClick.Add(screen, [&screen] { screen.OnClickPlayAgain(); });

    auto& shareCard = cardObject.AddComponent<ShareCardScreen>();
    // The indices follow the caption order set above.
    shareCard.score = figureLabels[0];
    shareCard.bestStreak = figureLabels[1];
    shareCard.highScore = figureLabels[2];
    shareCard.shareCamera = &camera;
    share.button.onClick.Add(shareCard, [&shareCard] { shareCard.OnShare(); });

    // The controller gets an object of its own outside the canvas. By now the leaderboard already
    // has its row function and row parent, so the pointer leads to a component that is fully set
    // up.
    auto& controller = GameObject::Create("ShooterScene").AddComponent<ShooterSceneController>();
    controller.leaderBoard = &screen;
}

void AddThirdFeatureScene(engine::SceneRegistry& registry) {
    // Passes the builder on without running it; the scene's objects are made when the builder is
    // called.
    registry.Add(SceneIndex::ThirdFeature, "ThirdFeature", BuildThirdFeatureScene);
}

}  // namespace qorvote::scenes
