/*
 * Builds the whole season vote scene in code and registers it under its scene index. The data
 * services come first, then the canvas, whose layers are made from back to front: background,
 * voting, instructions, headline bar, loading cover. Only when all of them exist are the
 * controller and the headline given their references, so nothing may rely on those before the end
 * of the build.
 */
#include "scenes/season/SeasonVoteScene.h"

#include "engine/core/GameObject.h"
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
#include "scenes/HeadlineBar.h"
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
using palette::kNight;

// Boxes, top of the screen first.
namespace box {
constexpr Box Headline{{0, 0.9f}, {1, 1}};
// Ends at 0.88 while the bar starts at 0.9, which leaves a gap of 2% of the screen's height.
constexpr Box Content{{0, 0}, {1, 0.88f}};  // below the bar
namespace bar {
constexpr Box Back{{0.02f, 0.1f}, {0.14f, 0.9f}};
constexpr Box Title{{0.16f, 0.05f}, {0.84f, 0.95f}};
constexpr Box MenuButton{{0.86f, 0.1f}, {0.98f, 0.9f}};
// Fractions of the bar, so a negative y lies below it: the menu is 1.3 bars high, about 13% of the
// screen, and reaches from 0.9 down to 0.77, over the content.
constexpr Box Menu{{0.52f, -1.3f}, {0.99f, 0}};  // hangs below the bar's right end
}  // namespace bar
namespace how {
// Fractions of the instruction panel, which is itself the content box: 0.05 to 0.12 of 0.88 is
// about 4% to 11% of the screen's height.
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
    // White at 35% leaves the picture's own hues and lets the night colour behind it through. It
    // covers the screen, so a picture of another shape is cropped and leaves no bare edges.
    auto& bg = RawPicture(canvas, "Background", Box::Full(), {.color = Color(1, 1, 1, 0.35f)});  // behind the wheel, dimmed
    KeepAspect(bg.gameObject(), /*cover=*/true);

    // The voting panel stays in front; the instructions lie over it.
    auto& votingGroup = Panel(canvas, "VotingScreenPots", Box::Full());
    auto& voting = votingGroup.gameObject().AddComponent<VotingScreenPots>();
    // The panel spans the full screen, so it needs the content box to keep the wheel below the
    // bar. The instruction panel is placed in that box itself.
    BuildSeasonVotingPanelContent(votingGroup.gameObject(), voting, box::Content,
                                  Addresses::Url(Addresses::SeasonPictures));

    auto& instructionGroup = Panel(canvas, "InstructionScreen", box::Content, {.hidden = true, .background = kNight});
    auto& instruction = instructionGroup.gameObject().AddComponent<InstructionScreen>();
    auto& instructionsPicture = RawPicture(instructionGroup.gameObject(), "Instructions", Box::Full());
    KeepAspect(instructionsPicture.gameObject());
    auto exit = Button(instructionGroup.gameObject(), "ExitButton", box::how::Exit,
                       {.color = kClub, .text = Say(season_text::GotIt), .label = {.size = 46}});
    KeepSafe(exit.object);  // clear of the home indicator

    // The bar stays clear of a notch; the band above it takes the bar's colour.
    Picture(canvas, "NotchBand", box::Headline, {.color = kBar});
    // Made after the voting and instruction panels so that its menu, which hangs down over the
    // content, lies in front of them.
    auto& barGroup = Panel(canvas, "HeadlineAreaPots", box::Headline, {.background = kBar});
    KeepSafe(barGroup.gameObject());
    auto& headline = barGroup.gameObject().AddComponent<HeadlineAreaPots>();
    auto& bar = barGroup.gameObject();
    auto row = HeadlineBarRow(bar, headline, {box::bar::Back, box::bar::Title, box::bar::MenuButton},
                              Say(season_text::Title));
    HeadlineBarMenu(bar, headline, box::bar::Menu,
                    {{{"MatchVoteItem", Say(season_text::MatchVote)}, {"ThirdFeatureItem", Say(season_text::ThirdFeature)}}});

    // Must stay the last layer made, to lie over the bar as well. Unlike the instructions it is
    // not hidden, so the scene opens covered, and the controller gets it as its loading reference.
    auto& cover = Panel(canvas, "Loading", Box::Full(), {.background = Color::Black()});

    // References.
    controller.headlineArea = &headline;
    controller.votingScreen = &voting;
    controller.instructionScreen = &instruction;
    controller.loading = &cover;
    controller.bg = &bg;
    controller.instructions = &instructionsPicture;
    headline.background = barGroup.gameObject().GetComponent<engine::Image>();
    headline.backIcon = &row.back.object;

    // Bindings.
    exit.button.onClick.Add(instruction, [&instruction] { instruction.OnClickExitInstruction(); });

    AddAnalytics();
    ReportPage(votingGroup, AnalyticsPage::SeasonVote);
    ReportPage(instructionGroup, AnalyticsPage::MatchOnboarding);
}

void AddSeasonVoteScene(engine::SceneRegistry& registry, int buildIndex) {
    // Hands over the function without calling it: nothing is built at this point.
    registry.Add(buildIndex, "SeasonVote", BuildSeasonVoteScene);
}

}  // namespace qorvote::scenes
