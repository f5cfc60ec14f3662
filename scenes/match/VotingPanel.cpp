/*
 * Fills the voting panel: the shared wheel builder makes the wheel, its load zone and the snack
 * bar, a week label is added, and the screen is given references to them all.
 */
#include "scenes/match/VotingPanel.h"

#include "module/voting/VotingScreen.h"
#include "scenes/VotingWheelPanel.h"
#include "scenes/match/MatchVotePanels.h"

namespace qorvote::scenes {

namespace {
using Align = engine::Text::Anchor;

namespace box {
constexpr Box Week{{0.06f, 0.91f}, {0.94f, 0.99f}};  // of the content, above the wheel
}
constexpr float kLoadZoneAngle = 15;  // between cards 5 and 6 at rest
}  // namespace

void BuildVotingPanelContent(engine::GameObject& panel, VotingScreen& screen, Box content) {
    // This struct is gone when the function returns, but the screen keeps the addresses taken from
    // it below. Its members must therefore refer to the built objects, not hold copies.
    const VotingWheelPanel parts = BuildVotingWheelPanel(panel, content, kLoadZoneAngle);
    auto& week = Label(parts.area, "WeekNumber", box::Week, "",
                       {.size = 56, .align = Align::MiddleLeft, .style = engine::Text::FontStyle::Bold});

    screen.wheel = &parts.wheel;
    screen.carousel = &parts.carrier;
    screen.weekNumber = &week;
    screen.snackBarText = &parts.snackBarText;
    screen.snackbarCG = &parts.snackBar;
    screen.loadPlayerCarouselCardDataTrigger = &parts.loadZone;
}

void BuildVotingPanel(const MatchVotePanelContext& context, VotingScreen& screen) {
    BuildVotingPanelContent(context.panel, screen, context.content);
}

}  // namespace qorvote::scenes
