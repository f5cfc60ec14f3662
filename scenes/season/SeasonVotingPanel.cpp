#include "scenes/season/SeasonVotingPanel.h"

#include "module/voting/VotingScreenPots.h"
#include "scenes/VotingWheelPanel.h"

namespace qorvote::scenes {

namespace {
namespace box {
constexpr Box Sponsor{{0.25f, 0.92f}, {0.75f, 0.98f}};  // of the content, above the wheel
}
constexpr float kLoadZoneAngle = -15;  // between cards 6 and 7 at rest
}  // namespace

void BuildSeasonVotingPanelContent(engine::GameObject& panel, VotingScreenPots& screen, Box content,
                                   std::string sponsorUrl) {
    const VotingWheelPanel parts = BuildVotingWheelPanel(panel, content, kLoadZoneAngle);
    // The sponsor's link; the content host serves no sponsor picture for the season vote.
    auto sponsor = Button(parts.area, "Sponsor", box::Sponsor,
                          {.color = engine::Color(0, 0, 0, 0.6f), .text = "Season sponsor  >", .label = {.size = 34}});
    parts.snackBarText.SetText("Thank you for voting!");  // the season vote's one message

    screen.wheel = &parts.wheel;
    screen.snackbarCG = &parts.snackBar;
    screen.loadPlayerCarouselCardDataTrigger = &parts.loadZone;

    sponsor.button.onClick.Add(screen, [&screen, url = std::move(sponsorUrl)] { screen.OnClickSponsor(url); });
}

}  // namespace qorvote::scenes
