#include "scenes/season/SeasonVotingPanel.h"

#include "module/voting/VotingScreenPots.h"
#include "scenes/VotingWheelPanel.h"
#include "scenes/season/SeasonVoteTexts.h"

namespace qorvote::scenes {

namespace {
namespace box {
// Of the content: at its foot under the vote bar, where no card passes.
constexpr Box Sponsor{{0.3f, 0.012f}, {0.7f, 0.078f}};
}
constexpr float kLoadZoneAngle = -15;  // between cards 6 and 7 at rest
}  // namespace

void BuildSeasonVotingPanelContent(engine::GameObject& panel, VotingScreenPots& screen, Box content,
                                   std::string sponsorUrl) {
    const VotingWheelPanel parts = BuildVotingWheelPanel(panel, content, kLoadZoneAngle);
    // The sponsor's link; the content host serves no sponsor picture for the season vote.
    auto sponsor = Button(parts.area, "Sponsor", box::Sponsor,
                          {.color = engine::Color(0, 0, 0, 0.6f), .text = "NORVIA",
                           .label = {.size = 42, .style = engine::Text::FontStyle::Bold}});
    KeepSafe(sponsor.object);
    parts.snackBarText.SetText(Say(season_text::ThankYou));

    screen.wheel = &parts.wheel;
    screen.snackbarCG = &parts.snackBar;
    screen.snackBarText = &parts.snackBarText;
    screen.loadPlayerCarouselCardDataTrigger = &parts.loadZone;

    sponsor.button.onClick.Add(screen, [&screen, url = std::move(sponsorUrl)] { screen.OnClickSponsor(url); });
}

}  // namespace qorvote::scenes
