/*
 * Subscribes once to the data service, the headline bar and the screens, and turns their events
 * into screen switches and record hand-overs. CurrentScreen is the shared state: the tabs, the
 * on-screen back and the handling of a new targets record branch on it, and HideAllScreensExcept
 * updates it. The latest targets record is kept here so that a voting screen opened for a game can
 * be filled without waiting for the service. Loading ends in LiftCover, reached from the image
 * event or from the timer, and loadingDone_ keeps the later of the two from choosing a first
 * screen again.
 */
#include "module/shell/CanvasController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "module/common/HostActivity.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"
#include "module/config/Config.h"
#include "module/config/ImageDownloader.h"
#include "module/config/ServerLoadImage.h"
#include "module/data/DataDispatcher.h"
#include "module/leaderboard/LeaderboardScreen.h"
#include "module/leaderboard/PrefrencesPopUpScreen.h"
#include "module/results/AllResultScreen.h"
#include "module/results/RewardsScreen.h"
#include "module/shell/HeadlineArea.h"
#include "module/shell/InstructionScreen.h"
#include "module/shell/OnboardingScreen.h"
#include "module/voting/VotingScreen.h"

namespace qorvote {

namespace {

// Makes the screen's object active and raises its ShowScreen.
void Show(GameScreen* screen) {
    if (!screen) return;
    screen->gameObject().SetActive(true);
    screen->ShowScreen.Raise();
}

// Leaves the object active; the panel goes out of sight through its fade. Raising this on a panel
// that is already hidden just runs another fade to 0, so callers need not check first.
void Hide(GameScreen* screen) {
    if (screen) screen->HideScreen.Raise();
}

}  // namespace

// ---- start --------------------------------------------------------------------------------------

void CanvasController::OnEnable() {
    // A second enable would run the Add calls below again, and one click or record would then be
    // handled twice.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ApplyFont();
    Wire();
    if (Config* config = Config::Instance()) config->ConfigReady.Add(*this, [this] { OnFirstConfig(); });

    // Sharing on leaderboards is on unless the user has said no: an answer once given is kept.
    if (prefs::Get(prefs::ShareData) != 0) prefs::Set(prefs::ShareData, 1);

    HideAllScreensExcept(MotmScreen::AllResult);
    if (ImageDownloader* images = ImageDownloader::Instance())
        images->AllImagesDownloaded.Add(*this, [this] { OnAllImagesDownloaded(); });
    // Read once here; LiftCover decides by this copy, so a later change of the preference does not
    // alter the first screen of this scene.
    gameMode = prefs::Get(prefs::GameMode);
    // LiftCover cancels the timer by this same name, so the two strings must stay equal.
    Invoke("CheckLoading", loadingTimeout, [this] { CheckLoading(); });
}

void CanvasController::Start() {
    // By now the scene's sharing popup has taken its place; it answers for the consent key.
    if (PrefrencesPopUpScreen* popup = PrefrencesPopUpScreen::Instance())
        popup->Init(std::string(prefs::ShareData.name));
}

void CanvasController::ApplyFont() {
    if (frostPredictorFont.empty()) return;
    for (engine::Text* label : GetComponentsInChildren<engine::Text>())
        if (label->font != frostPredictorFont) label->font = frostPredictorFont;
}

void CanvasController::Wire() {
    if (DataDispatcher* dispatcher = DataDispatcher::Instance()) {
        dispatcher->TargetDataModelReceived.Add(
            *this, [this](const TargetsDataModel& model) { OnTargetDataModelReceived(model); });
        // Leaderboard and user records are passed straight on without a copy being kept, so one
        // that arrives while its receiver is unset is dropped.
        dispatcher->LeaderBoardModelReceived.Add(*this, [this](const LeaderboardModel& model) {
            if (leaderboardScreen) leaderboardScreen->UserDataReceived.Raise(model);
        });
        dispatcher->LeaderBoardPlayersReceived.Add(
            *this, [this](const std::vector<LeaderboardPlayerDetails>& players) {
                if (leaderboardScreen) leaderboardScreen->PlayerDataReceived.Raise(players);
            });
        dispatcher->UserModelReceived.Add(*this, [this](const UserModel& model) {
            if (headlineArea) headlineArea->SetUserModel.Raise(model);
        });
        dispatcher->UserHistoryModelReceived.Add(
            *this, [this](const UserHistory::UserHistoryModel& model) { OnUserHistoryDataReceived(model); });
    }
    if (HeadlineArea* headline = headlineArea.get()) {
        headline->LeftTab.Add(*this, [this] { OnClickLeftTab(); });
        headline->RightTab.Add(*this, [this] { OnClickRightTab(); });
        headline->MainBack.Add(*this, [this] { OnClickBack(); });
        headline->MenuItemClick.Add(*this, [this](int index) { OnMenuItemClick(index); });
        headline->AllResults.Add(*this, [this] { OnShowAllResultScreen(); });
        // Handlers added to this event earlier are removed, leaving the one below as the answer to
        // the leaderboard control. The other headline events keep theirs.
        headline->Leaderboard.Clear();
        headline->Leaderboard.Add(*this, [this] { OnShowLeaderboardScreen(); });
        headline->Rewards.Add(*this, [this] { OnShowRewardsScreen(); });
        headline->PastGames.Add(*this, [this] { OnShowPastGames(); });
        headline->Predict.Add(*this, [this] { OnShowPredict(); });
    }
    if (instructionScreen) instructionScreen->ExitInstruction.Add(*this, [this] { OnShowVotingScreen(); });
    if (allresultScreen) {
        allresultScreen->CardClick.Add(*this,
                                       [this](const std::string& target) { OnShowVotingScreen(target); });
        allresultScreen->LiveGameFound.Add(*this,
                                           [this](const std::string& target) { LiveGameFound.Raise(target); });
    }
}

// ---- configuration and loading -------------------------------------------------------------------

void CanvasController::OnFirstConfig() {
    // Logged before the flag is tested: the first configuration prints "false", and a repeated one
    // prints "true" and is then ignored.
    engine::Log(std::string("Canvas configuration done: ") + (configDone_ ? "true" : "false"));
    if (configDone_) return;
    configDone_ = true;
    const Motm& motm = Config::Instance()->Model().motm;
    if (headlineArea && headlineArea->sponsor) headlineArea->sponsor->ImageURL(motm.sponsorImage);
    if (instructionScreen && instructionScreen->instructionSponsor)
        instructionScreen->instructionSponsor->ImageURL(motm.sponsorImageInstructions);
    if (ImageDownloader* images = ImageDownloader::Instance()) {
        StartRoutine(images->GetTexture2DFromURL(motm.sponsorImage));
        StartRoutine(images->GetTexture2DFromURL(motm.sponsorImageInstructions));
    }
    ShowBackground();
    if (bgSponsor) bgSponsor->ImageURL(motm.sponsorImage);
}

// Called on the first configuration and again when the images have arrived. Without a Config
// instance the background stays as it is.
void CanvasController::ShowBackground() {
    if (bg && Config::Instance()) bg->SetAssetUrl(Config::Instance()->Model().motm.background);
}

void CanvasController::OnAllImagesDownloaded() {
    ShowBackground();
    // Images that finish after the time-out still refresh the background, but must not lift the
    // cover again: that would pull the user from the screen in use back to the first one.
    if (!loadingDone_) LiftCover();
}

void CanvasController::CheckLoading() {
    if (loadingDone_) return;
    engine::LogWarning("Unable to download all images");
    LiftCover();
}

// Shared end of both loading paths. The flag is set and the timer cancelled before anything else,
// so neither path can enter a second time.
void CanvasController::LiftCover() {
    loadingDone_ = true;
    CancelInvoke("CheckLoading");
    if (blackLoading) {
        engine::tween::Fade(*blackLoading, 0.0f, kCoverFadeSeconds);
        // Input is released at once, so the fading cover does not hold back touches for the 0.25 s
        // it is still partly visible.
        blackLoading->SetInteractable(false);
        blackLoading->SetBlocksRaycasts(false);
    }
    if (onboardingScreen) onboardingScreen->StartOnboarding();
    // Mode 0 asks for the current game and falls back to the results when no game name is stored.
    // Any other value goes to the results without reading the name.
    if (gameMode == 0) {
        const std::string currentGame = prefs::Get(prefs::CurrentGame);
        if (!currentGame.empty()) {
            if (votingScreen) votingScreen->SetTargetName(currentGame);
            HideAllScreensExcept(MotmScreen::Voting);
            OnShowVotingScreen(currentGame);
        } else {
            HideAllScreensExcept(MotmScreen::AllResult);
        }
    } else {
        HideAllScreensExcept(MotmScreen::AllResult);
    }
    TellHeadline();
}

// ---- screens ----------------------------------------------------------------------------------

void CanvasController::currentScreen(MotmScreen screen) {
    CurrentScreen = screen;
    TellHeadline();
}

void CanvasController::TellHeadline() {
    if (headlineArea && !headlineArea->SetCurrentScreen.Empty())
        headlineArea->SetCurrentScreen.Raise(CurrentScreen);
}

void CanvasController::HideAllScreensExcept(MotmScreen target) {
    switch (target) {
        // The voting screen is not on this list, so it stays visible beneath the instructions.
        case MotmScreen::Instruction:
            Hide(allresultScreen.get());
            Hide(leaderboardScreen.get());
            break;
        case MotmScreen::Voting:
            Hide(allresultScreen.get());
            Hide(leaderboardScreen.get());
            Hide(rewardsScreen.get());
            // OnShowInstructionScreen calls this method again with Instruction as its target. That
            // case does not read the preference, so the nesting ends there. The inner call makes
            // Instruction current and the line after the switch then makes Voting current, so the
            // headline bar is told twice and ends on Voting. Writing 0 sends later openings down
            // the other branch.
            if (prefs::Get(prefs::TutorialComplete) != 0) {
                OnShowInstructionScreen();
                prefs::Set(prefs::TutorialComplete, 0);
            } else {
                Hide(instructionScreen.get());
            }
            break;
        case MotmScreen::AllResult:
            Hide(votingScreen.get());
            Hide(leaderboardScreen.get());
            Hide(instructionScreen.get());
            Hide(rewardsScreen.get());
            break;
        case MotmScreen::Leaderboard:
            Hide(allresultScreen.get());
            Hide(votingScreen.get());
            Hide(instructionScreen.get());
            Hide(rewardsScreen.get());
            break;
        case MotmScreen::Rewards:
            Hide(votingScreen.get());
            Hide(leaderboardScreen.get());
            Hide(instructionScreen.get());
            Hide(allresultScreen.get());
            break;
    }
    currentScreen(target);
}

void CanvasController::OnShowVotingScreen(const std::string& targetName) {
    HideAllScreensExcept(MotmScreen::Voting);
    Show(votingScreen.get());
    // The name is set before the stored record is raised below, so the record's handlers already
    // find the chosen game in place.
    if (votingScreen) votingScreen->SetTargetName(targetName);
    // This comes after the switch to Voting, so it has the last word on CurrentScreen: with a
    // stored 1 it ends as Instruction, with 0 it stays Voting. While it is Instruction, the tabs
    // and the on-screen back do nothing.
    if (prefs::Get(prefs::GameVotedOrZero(targetName)) != 0) OnShowInstructionScreen();
    // Before the first record there is nothing to raise; OnTargetDataModelReceived delivers it
    // once it arrives.
    if (currentTargetsDataModel && votingScreen)
        votingScreen->TargetDataModelReceived.Raise(*currentTargetsDataModel);
}

// Opens the panel without naming a game: the target set last stays in force and no record is
// raised again.
void CanvasController::OnShowVotingScreen() {
    HideAllScreensExcept(MotmScreen::Voting);
    Show(votingScreen.get());
}

void CanvasController::OnShowAllResultScreen() {
    HideAllScreensExcept(MotmScreen::AllResult);
    Show(allresultScreen.get());
}

void CanvasController::OnShowLeaderboardScreen() {
    HideAllScreensExcept(MotmScreen::Leaderboard);
    Show(leaderboardScreen.get());
}

void CanvasController::OnShowInstructionScreen() {
    HideAllScreensExcept(MotmScreen::Instruction);
    Show(instructionScreen.get());
}

void CanvasController::OnShowRewardsScreen() {
    HideAllScreensExcept(MotmScreen::Rewards);
    Show(rewardsScreen.get());
}

void CanvasController::OnShowPredict() {
    const std::string currentGame = prefs::Get(prefs::CurrentGame);
    // Without a stored current game the control does nothing and the present screen stays.
    if (currentGame.empty()) return;
    HideAllScreensExcept(MotmScreen::Voting);
    OnShowVotingScreen(currentGame);
}

void CanvasController::OnShowPastGames() { HideAllScreensExcept(MotmScreen::AllResult); }

// ---- controls -----------------------------------------------------------------------------------

void CanvasController::OnClickLeftTab() {
    // A tab's meaning depends on the screen in front. From the results, left opens voting and
    // right the leaderboard; a second right tap on the leaderboard returns to the results.
    // Instructions and rewards ignore both tabs.
    switch (CurrentScreen) {
        case MotmScreen::Voting:
            OnShowAllResultScreen();
            break;
        case MotmScreen::AllResult:
        case MotmScreen::Leaderboard:
            OnShowVotingScreen();
            break;
        default:
            break;
    }
}

void CanvasController::OnClickRightTab() {
    switch (CurrentScreen) {
        case MotmScreen::Voting:
        case MotmScreen::AllResult:
            OnShowLeaderboardScreen();
            break;
        case MotmScreen::Leaderboard:
            OnShowAllResultScreen();
            break;
        default:
            break;
    }
}

void CanvasController::OnClickBack() {
    switch (CurrentScreen) {
        case MotmScreen::Voting:
            OnShowAllResultScreen();
            break;
        case MotmScreen::AllResult:
            QuitUnityAndroid();
            break;
        default:
            break;
    }
}

void CanvasController::OnMenuItemClick(int index) {
    if (index == 0) engine::SceneManager::LoadScene(SceneIndex::SeasonVote);
    if (index == 1) engine::SceneManager::LoadScene(SceneIndex::ThirdFeature);
}

void CanvasController::QuitUnityAndroid() { HostActivity::QuitUnityAndroid(); }

// ---- records ----------------------------------------------------------------------------------

void CanvasController::OnTargetDataModelReceived(const TargetsDataModel& model) {
    // Stored before any switch, because the voting branch below raises the stored copy.
    currentTargetsDataModel = model;
    if (CurrentScreen == MotmScreen::Instruction || CurrentScreen == MotmScreen::Voting) {
        // Raised before the live flag is read, so that whatever the results screen derives from
        // this record is what the next test sees.
        if (allresultScreen) allresultScreen->TargetDataModelReceived.Raise(model);
        if (allresultScreen && allresultScreen->isAtleastOneGameLive) {
            // This makes AllResult current, so the last block of the method runs as well. The
            // results screen then receives the same record three times in one call, and its
            // handlers have to bear repeats.
            OnShowAllResultScreen();
            TellHeadline();
            allresultScreen->TargetDataModelReceived.Raise(model);
        } else if (votingScreen) {
            engine::Log("Refreshing Voting Screen Data");
            votingScreen->UserHistoryModelReceived.Raise(userHistoryModel);
            votingScreen->TargetDataModelReceived.Raise(*currentTargetsDataModel);
        }
    }
    // With the leaderboard or the rewards in front neither block runs: the record is only stored,
    // and the voting screen gets it when it is next opened for a game.
    if (CurrentScreen == MotmScreen::AllResult) {
        if (headlineArea) headlineArea->SetCurrentScreen.Raise(MotmScreen::AllResult);
        if (allresultScreen) allresultScreen->TargetDataModelReceived.Raise(model);
    }
}

void CanvasController::OnUserHistoryDataReceived(const UserHistory::UserHistoryModel& model) {
    userHistoryModel = model;
    if (!votingScreen) return;
    // The voting screen is fed whichever screen is current. The stored targets go first, so the
    // history arrives on top of them; if no targets have come yet, the history goes alone.
    if (currentTargetsDataModel) votingScreen->TargetDataModelReceived.Raise(*currentTargetsDataModel);
    votingScreen->UserHistoryModelReceived.Raise(userHistoryModel);
}

// ---- every frame and physics step ---------------------------------------------------------------

void CanvasController::Update() {
    // Read once a frame: a frame may have no physics step or several.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) QuitUnityAndroid();
}

void CanvasController::FixedUpdate() {
    // The flag is copied at each physics step instead of being announced by an event, so a change
    // reaches the rewards screen with the next step.
    if (rewardsScreen && allresultScreen) rewardsScreen->ShowPrizes = allresultScreen->isAtleastOneGameLive;
}

}  // namespace qorvote
