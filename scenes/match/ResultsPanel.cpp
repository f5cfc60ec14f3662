#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/RectMask2D.h"
#include "module/results/AllResultScreen.h"
#include "module/results/MatchCardDataTrigger.h"
#include "module/results/MatchCardView.h"
#include "module/results/MultipleWinnerView.h"
#include "module/wheel/AllResultCarousel.h"
#include "scenes/Layout.h"
#include "scenes/match/MatchVotePanels.h"
#include "scenes/match/ResultsWidgets.h"

namespace qorvote::scenes {

void BuildResultsPanel(const MatchVotePanelContext& context, AllResultScreen& screen) {
    // The wheel turns about a centre off the right edge, so the card facing left stands in the
    // middle of the screen and a drag up turns the cards up with the finger. The configuration
    // sets the wheel's height.
    // Kept clear of a home indicator: the cards are cut at the safe edge.
    auto& area = KeepSafe(Area(context.panel, "ResultsWheelArea", context.content));
    AddPicture(area, {.color = engine::Color::Clear(), .catchesTouches = true});  // drags start anywhere
    area.AddComponent<engine::RectMask2D>();  // cards turning out of the content stay under the bar
    auto& carousel = area.AddComponent<AllResultCarousel>();
    auto& wheel = engine::GameObject::Create("ResultsWheel", &area);
    wheel.transform().sizeDelta = {0, 0};
    wheel.transform().anchoredPosition = {kResultsWheelRadius, 0};
    for (int i = 0; i < 12; ++i) BuildMatchCard(wheel, i);

    // The load zone, on the far side of the wheel where cards are out of sight: a thin upright
    // strip, so the wheel's configured height does not matter.
    auto& zone = engine::GameObject::Create("LoadMatchCardDataTrigger", &area);
    zone.transform().anchoredPosition = {2 * kResultsWheelRadius, 0};
    auto& zoneBox = zone.AddComponent<engine::BoxCollider2D>();
    zoneBox.size = {10, 4000};
    zoneBox.isTrigger = true;
    auto& trigger = zone.AddComponent<MatchCardDataTrigger>();

    // The popups lie over the whole scene, the headline bar included.
    auto& winners = BuildWinnersPopup(context.canvas);
    BuildPrizePopup(context.canvas);

    carousel.wheel = &wheel.transform();
    screen.wheel = &wheel.transform();
    screen.loadMatchCardDataTrigger = &trigger;
    screen.multipleWinnerView = &winners;
}

}  // namespace qorvote::scenes
