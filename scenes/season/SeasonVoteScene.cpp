#include "scenes/season/SeasonVoteScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "module/common/Addresses.h"
#include "module/common/Settings.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/shell/CanvasControllerPots.h"
#include "module/shell/HeadlineAreaPots.h"
#include "module/shell/InstructionScreen.h"
#include "module/voting/VotingScreenPots.h"
#include "scenes/Analytics.h"
#include "scenes/Layout.h"
#include "scenes/VotePalette.h"
#include "scenes/season/SeasonVoteTexts.h"
#include "scenes/season/SeasonVotingPanel.h"

namespace qorvote::scenes {

namespace {

using engine::Color;
using engine::GameObject;

using palette::kBar;
using palette::kClub;
using palette::kMenu;
using palette::kNight;
using palette::kPlain;
constexpr Color kClear = Color::Clear();

// Boxes, top of the screen first.
namespace box {
constexpr Box Headline{{0, 0.9f}, {1, 1}};
constexpr Box Content{{0, 0}, {1, 0.88f}};  // below the bar
namespace bar {
constexpr Box Back{{0.02f, 0.1f}, {0.14f, 0.9f}};
constexpr Box Title{{0.16f, 0.05f}, {0.84f, 0.95f}};
constexpr Box MenuButton{{0.86f, 0.1f}, {0.98f, 0.9f}};
constexpr Box MenuIcon{{0.25f, 0.3f}, {0.75f, 0.7f}};
constexpr Box Menu{{0.52f, -1.3f}, {0.99f, 0}};  // hangs below the bar's right end
}  // namespace bar
namespace how {
constexpr Box Exit{{0.25f, 0.05f}, {0.75f, 0.12f}};
}
}  // namespace box

}  // namespace

void BuildSeasonVoteScene() {
    // The data objects first, so that every screen finds them when it is first enabled.
    auto& services = GameObject::Create("SeasonVoteServices");
    services.AddComponent<Config>();
    services.AddComponent<LanguageManager>();
    services.AddComponent<DataDispatcher>();
    services.AddComponent<DataFetcher>();

    auto& canvas = Canvas();
    auto& controller = canvas.AddComponent<CanvasControllerPots>();
    Picture(canvas, "BackgroundColour", Box::Full(), {.color = kNight});
    auto& bg = Area(canvas, "Background").AddComponent<engine::RawImage>();
    bg.raycastTarget = false;
    KeepAspect(bg.gameObject(), /*cover=*/true);
    bg.color = Color(1, 1, 1, 0.35f);  // the picture behind the wheel, dimmed

    // The voting panel stays in front; the instructions lie over it.
    auto& votingGroup = Panel(canvas, "VotingScreenPots", Box::Full());
    auto& voting = votingGroup.gameObject().AddComponent<VotingScreenPots>();
    BuildSeasonVotingPanelContent(votingGroup.gameObject(), voting, box::Content,
                                  Addresses::Url(Addresses::SeasonPictures));

    auto& instructionGroup = Panel(canvas, "InstructionScreen", box::Content, {.hidden = true, .background = kNight});
    auto& instruction = instructionGroup.gameObject().AddComponent<InstructionScreen>();
    auto& instructionsPicture = Area(instructionGroup.gameObject(), "Instructions").AddComponent<engine::RawImage>();
    KeepAspect(instructionsPicture.gameObject());
    instructionsPicture.raycastTarget = false;
    auto exit = Button(instructionGroup.gameObject(), "ExitButton", box::how::Exit,
                       {.color = kClub, .text = Say(season_text::GotIt), .label = {.size = 46}});
    KeepSafe(exit.object);  // clear of the home indicator

    // The bar stays clear of a notch; the band above it takes the bar's colour.
    Picture(canvas, "NotchBand", box::Headline, {.color = kBar});
    auto& barGroup = Panel(canvas, "HeadlineAreaPots", box::Headline, {.background = kBar});
    KeepSafe(barGroup.gameObject());
    auto& headline = barGroup.gameObject().AddComponent<HeadlineAreaPots>();
    auto& bar = barGroup.gameObject();
    auto back = Button(bar, "BackButton", box::bar::Back, {.color = kClear, .text = "<", .label = {.size = 64}});
    Label(bar, "Title", box::bar::Title, Say(season_text::Title), {.size = 52, .style = engine::Text::FontStyle::Bold});
    auto menuButton = Button(bar, "MenuButton", box::bar::MenuButton, {.color = kClear, .text = std::nullopt});
    for (int i = 0; i < 3; ++i)
        Picture(menuButton.object, "Line" + std::to_string(i + 1), box::bar::MenuIcon.Down(i, 3, 0.35f));
    auto& menu = Panel(bar, "MenuView", box::bar::Menu, {.hidden = true, .background = kMenu});
    auto matchItem = Button(menu.gameObject(), "MatchVoteItem", Box::Full().Down(0, 2, 0.04f),
                            {.color = kPlain, .text = Say(season_text::MatchVote), .label = {.size = 42}});
    auto thirdItem = Button(menu.gameObject(), "ThirdFeatureItem", Box::Full().Down(1, 2, 0.04f),
                            {.color = kPlain, .text = Say(season_text::ThirdFeature), .label = {.size = 42}});

    auto& cover = Panel(canvas, "Loading", Box::Full(), {.background = Color::Black()});

    // References.
    controller.headlineArea = &headline;
    controller.votingScreen = &voting;
    controller.instructionScreen = &instruction;
    controller.loading = &cover;
    controller.bg = &bg;
    controller.instructions = &instructionsPicture;
    headline.background = barGroup.gameObject().GetComponent<engine::Image>();
    headline.backIcon = &back.object;
    headline.menuView = &menu;

    // Bindings.
    back.button.onClick.Add(headline, [&headline] { headline.OnClickMainBack(); });
    menuButton.button.onClick.Add(headline, [&headline] { headline.OnClickMenu(); });
    matchItem.button.onClick.Add(headline, [&headline] { headline.OnClickMenuItem(0); });
    thirdItem.button.onClick.Add(headline, [&headline] { headline.OnClickMenuItem(1); });
    exit.button.onClick.Add(instruction, [&instruction] { instruction.OnClickExitInstruction(); });

    AddAnalytics();
    ReportPage(votingGroup, AnalyticsPage::SeasonVote);
    ReportPage(instructionGroup, AnalyticsPage::MatchOnboarding);
}

void AddSeasonVoteScene(engine::SceneRegistry& registry, int buildIndex) {
    registry.Add(buildIndex, "SeasonVote", BuildSeasonVoteScene);
}

}  // namespace qorvote::scenes
