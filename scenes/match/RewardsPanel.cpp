#include "module/config/ServerLoadImage.h"
#include "module/results/RewardsScreen.h"
#include "scenes/Layout.h"
#include "scenes/match/MatchVotePanels.h"
#include "scenes/match/ResultsWidgets.h"
#include "scenes/match/ShownWithItsPicture.h"

namespace qorvote::scenes {

namespace {
namespace box {  // top to bottom, as fractions of the panel's content box
constexpr Box GrandPrize{{0.08f, 0.52f}, {0.92f, 0.97f}};
constexpr Box RegularPrize{{0.08f, 0.04f}, {0.92f, 0.49f}};
}  // namespace box

// A prize picture that shows a remote image and opens its page when tapped.
ServerLoadImage& PrizePicture(engine::GameObject& panel, const char* name, Box where) {
    auto& area = Area(panel, name, where);
    auto& raw = AddRawPicture(area, {.catchesTouches = true});
    raw.SetEnabled(false);
    area.AddComponent<ShownWithItsPicture>().picture = &raw;
    area.AddComponent<engine::Button>().transition = engine::Button::Transition::None;  // the picture takes the tap
    auto& picture = area.AddComponent<ServerLoadImage>();
    picture.offlineMode = false;
    KeepAspect(area);  // a round prize stays round
    area.SetActive(false);  // shown while a game is live
    return picture;
}
}  // namespace

void BuildRewardsPanel(const MatchVotePanelContext& context, RewardsScreen& screen) {
    BuildRewardsPictures(context.panel, context.content, screen);
}

void BuildRewardsPictures(engine::GameObject& panel, Box content, RewardsScreen& screen) {
    auto& grand = PrizePicture(panel, "GrandPrize", content.Inside(box::GrandPrize));
    auto& regular = PrizePicture(panel, "RegularPrize", content.Inside(box::RegularPrize));

    KeepSafe(grand.gameObject());
    KeepSafe(regular.gameObject());
    screen.grandPrize = &grand;
    screen.regularPrize = &regular;
    grand.GetComponent<engine::Button>()->onClick.Add(screen, [&screen] { screen.OnClickGrandPrize(); });
    regular.GetComponent<engine::Button>()->onClick.Add(screen, [&screen] { screen.OnClickRegularPrize(); });
}

}  // namespace qorvote::scenes
