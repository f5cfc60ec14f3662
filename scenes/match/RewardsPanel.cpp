#include "engine/ui/RawImage.h"
#include "module/config/ServerLoadImage.h"
#include "module/results/RewardsScreen.h"
#include "scenes/Layout.h"
#include "scenes/match/MatchVotePanels.h"
#include "scenes/match/ResultsWidgets.h"

namespace qorvote::scenes {

namespace {
namespace box {  // top to bottom, under the headline bar
constexpr Box GrandPrize{{0.08f, 0.47f}, {0.92f, 0.82f}};
constexpr Box RegularPrize{{0.08f, 0.08f}, {0.92f, 0.43f}};
}  // namespace box

// A prize picture that shows a remote image and opens its page when tapped.
ServerLoadImage& PrizePicture(engine::GameObject& panel, const char* name, Box where) {
    auto& area = Area(panel, name, where);
    area.AddComponent<engine::RawImage>().color = engine::Color::White();
    area.AddComponent<engine::Button>().transition = engine::Button::Transition::None;  // the picture takes the tap
    auto& picture = area.AddComponent<ServerLoadImage>();
    picture.offlineMode = false;
    area.SetActive(false);  // shown while a game is live
    return picture;
}
}  // namespace

void BuildRewardsPanel(const MatchVotePanelContext& context, RewardsScreen& screen) {
    BuildRewardsPictures(context.panel, screen);
}

void BuildRewardsPictures(engine::GameObject& panel, RewardsScreen& screen) {
    auto& grand = PrizePicture(panel, "GrandPrize", box::GrandPrize);
    auto& regular = PrizePicture(panel, "RegularPrize", box::RegularPrize);

    screen.grandPrize = &grand;
    screen.regularPrize = &regular;
    grand.GetComponent<engine::Button>()->onClick.Add(screen, [&screen] { screen.OnClickGrandPrize(); });
    regular.GetComponent<engine::Button>()->onClick.Add(screen, [&screen] { screen.OnClickRegularPrize(); });
}

}  // namespace qorvote::scenes
