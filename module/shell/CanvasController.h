#pragma once
// Runs the match-vote scene: the black loading cover, the first screen by the host's game mode,
// the switching of the full-screen panels in answer to the headline bar, the menu and the result
// cards, the hand-over of the data service's records to the screens, and the way back to the host.
//
// - Every switch goes through HideAllScreensExcept, which hides the screens listed for the target
//   and then makes it the current screen (telling the headline bar). The first opening of the
//   voting screen on a device ("tutorial_complete" not 0) shows the instructions over it.
// - The cover lifts when the scene's images have all arrived, or at the latest loadingTimeout
//   seconds after start (with a warning line), so that a missing picture never leaves the user on
//   black; the game mode then chooses the first screen once.
// - The back key closes the module from any screen; the on-screen back only from the results.
//
//   CanvasController::Instance()->LiveGameFound.Raise(game.targetName);
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/shell/MotmScreen.h"

namespace engine {
class CanvasGroup;
}

namespace qorvote {

class AllResultScreen;
class HeadlineArea;
class InstructionScreen;
class LeaderboardScreen;
class OnboardingScreen;
class RewardsScreen;
class ServerLoadImage;
class VotingScreen;

class CanvasController : public engine::Behaviour, public engine::SingleInstance<CanvasController> {
public:
    static constexpr float kCoverFadeSeconds = 0.25f;

    engine::Ref<HeadlineArea> headlineArea;
    engine::Ref<AllResultScreen> allresultScreen;
    engine::Ref<VotingScreen> votingScreen;
    engine::Ref<LeaderboardScreen> leaderboardScreen;
    engine::Ref<InstructionScreen> instructionScreen;
    engine::Ref<RewardsScreen> rewardsScreen;
    // Family name of the font every active label under the controller gets at start.
    std::string frostPredictorFont;
    engine::Ref<ServerLoadImage> bg;
    engine::Ref<engine::CanvasGroup> blackLoading;
    MotmScreen CurrentScreen = MotmScreen::AllResult;
    engine::Ref<ServerLoadImage> bgSponsor;
    engine::Ref<OnboardingScreen> onboardingScreen;
    // Seconds from start after which the cover lifts even if images are missing.
    double loadingTimeout = 5.0;

    // Raised with each live game the results screen finds (wired from the screen's own event).
    engine::Event<const std::string&> LiveGameFound;

    void Awake() override { ClaimInstance(); }
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void QuitUnityAndroid();

    // Screen switching (bound to the headline bar, the cards and the instructions).
    void OnShowVotingScreen(const std::string& targetName);
    void OnShowVotingScreen();
    void OnShowAllResultScreen();
    void OnShowLeaderboardScreen();
    void OnShowInstructionScreen();
    void OnShowRewardsScreen();
    void OnShowPredict();
    void OnShowPastGames();
    void HideAllScreensExcept(MotmScreen target);

    void OnClickLeftTab();
    void OnClickRightTab();
    void OnClickBack();
    void OnMenuItemClick(int index);

    void OnTargetDataModelReceived(const TargetsDataModel& model);
    void OnUserHistoryDataReceived(const UserHistory::UserHistoryModel& model);

    // Whether the cover has been lifted and the first screen chosen.
    bool loadingDone() const { return loadingDone_; }

private:
    MotmScreen currentScreen() const { return CurrentScreen; }
    void currentScreen(MotmScreen screen);
    void TellHeadline();
    void ApplyFont();
    void Wire();
    void OnFirstConfig();
    void OnAllImagesDownloaded();
    void CheckLoading();
    void LiftCover();
    void ShowBackground();

    std::optional<TargetsDataModel> currentTargetsDataModel;
    UserHistory::UserHistoryModel userHistoryModel;
    int gameMode = 1;
    bool enabledOnce_ = false;
    bool configDone_ = false;
    bool loadingDone_ = false;
};

}  // namespace qorvote
