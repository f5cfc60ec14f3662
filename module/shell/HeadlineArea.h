#pragma once
// The bar across the top of the match-vote scene: title, the user's score, the sponsor bar, back,
// two tabs, four screen buttons and a drop-down menu. It decides nothing: each control raises an
// event (only when someone listens) and the canvas controller switches screens; the controller in
// turn tells the bar the screen in front (SetCurrentScreen) and the user's score (SetUserModel).
//
// - When first enabled: the title for "feature_locale" ("en", "es"; any other language keeps the
//   scene's text) and, on every ConfigReady, the sponsor bar's two pictures; on screens whose
//   shape x / y is at most 0.5 the bar moves to the configured height.
// - The drop-down menu is HeadlineMenu's: it closes by itself 3 seconds after each opening, and
//   once it starts to close its items take no taps, although it is still fading out.
//
//   headline.MenuItemClick.Add(*this, [this](int index) { OnMenuItemClick(index); });
//   headline.SetCurrentScreen.Raise(qorvote::MotmScreen::Voting);   // marks the predict button
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "module/data/UserModel.h"
#include "module/shell/HeadlineMenu.h"
#include "module/shell/MotmScreen.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace qorvote {

class ServerLoadImage;

class HeadlineArea : public HeadlineMenu {
public:
    static constexpr float kMenuFadeSeconds = 0.25f;

    engine::Event<> LeftTab;
    engine::Event<> RightTab;
    engine::Event<> MainBack;
    engine::Event<MotmScreen> SetCurrentScreen;
    engine::Event<const UserModel&> SetUserModel;
    engine::Event<> AllResults;
    engine::Event<> Rewards;
    engine::Event<> Leaderboard;
    engine::Event<> PastGames;
    engine::Event<> Predict;

    engine::Ref<engine::Text> score;
    engine::Ref<ServerLoadImage> sponsor;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> allResults, rewards, predict, leaderboad;
    engine::SpritePtr allresultsActive, allresultsInActive, rewardsActive, rewardsInActive;
    engine::SpritePtr predictActive, predictInActive, leaderboardActive, leaderboardInActive;
    engine::Ref<ServerLoadImage> sponsorBg_;
    engine::Ref<ServerLoadImage> sponsorTitleBar_;
    MotmScreen currentScreen = MotmScreen::AllResult;

    void OnEnable() override;

    void OnClickLeftTab();
    void OnClickRightTab();
    void OnClickMainBack();
    void OnClickAllResults();
    void OnClickLeaderboard();
    void OnClickRewards();
    void OnClickPastGames();
    void OnClickPredict();

private:
    void OnSetCurrentScreen(MotmScreen screen);
    void OnSetUserModel(const UserModel& model);
    void OnConfigReady();
    bool enabledOnce_ = false;
};

}  // namespace qorvote
