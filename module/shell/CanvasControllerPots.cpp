/*
 * Runs the season vote by a timer and events: RefreshData asks the fetcher for a feed, the
 * dispatcher delivers it, and the controller stores it and passes it to the voting screen. The
 * stored copy fills that screen again when the user leaves the instructions. The picture event and
 * the time-out both lift the cover, request a feed and switch to voting.
 */
#include "module/shell/CanvasControllerPots.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTweens.h"
#include "module/common/Addresses.h"
#include "module/common/PrefKeys.h"
#include "module/common/SceneIndices.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"

namespace qorvote {

void CanvasControllerPots::OnEnable() {
    // Keeps a later enable from adding the subscriptions and starting the timers a second time.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    bgTextureURL = Addresses::Url(Addresses::SeasonSponsorPicture);
    // The instructions picture carries words: one per language, Spanish (and unknown languages)
    // under the plain name.
    const std::string language = prefs::LanguagePart(prefs::Get(prefs::FeatureLocaleOrSpanish));
    const bool own = language == "en" || language == "ca" || language == "eu";
    instructionTextureURL = Addresses::Url(Addresses::SeasonInstructionsPicture);
    // Puts the language before the extension: for "name.png" (8 characters) and "en" the insert
    // position is 8 - 4 = 4, which gives "name_en.png". The address must therefore end in ".png".
    if (own) instructionTextureURL.insert(instructionTextureURL.size() - std::string_view(".png").size(), "_" + language);

    // Any value other than 0 counts as due. HideAllScreensExcept writes 0 once it has shown the
    // instructions.
    prefs::Set(prefs::TutorialComplete, -1);
    auto* dispatcher = DataDispatcher::Instance();
    if (dispatcher) StartRoutine(dispatcher->GetBgAndInstructionsTexture2DFromURL(bgTextureURL, instructionTextureURL));
    if (dispatcher) {
        dispatcher->BgDownloaded.Add(*this, [this](const std::array<engine::TexturePtr, 2>& pictures) {
            LiftCover();
            if (bg) bg->texture = pictures[0];
            if (instructions) instructions->texture = pictures[1];
            RefreshData();
            HideAllScreensExcept(PotsScreen::Voting);
        });
        dispatcher->PotsDataModelReceived.Add(*this, [this](const TargetsDataModel& feed) {
            currentTargetsDataModel = feed;
            if (votingScreen) votingScreen->TargetDataModelReceived.Raise(feed);
        });
        dispatcher->UserModelReceived.Add(*this, [](const UserModel&) {});
    }
    if (headlineArea) {
        headlineArea->MainBack.Add(*this, [] { engine::Application::Quit(); });
        headlineArea->MenuItemClick.Add(*this, [this](int index) { OnMenuItemClick(index); });
    }
    if (instructionScreen)
        instructionScreen->ExitInstruction.Add(*this, [this] { OnShowVotingScreen(VotingScreenPots::kSeasonGame); });
    InvokeRepeating("RefreshData", kFirstPoll, kPollPeriod, [this] { RefreshData(); });
    Invoke("CheckLoading", kLoadingTimeOut, [this] { CheckLoading(); });
}

void CanvasControllerPots::Update() {
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) engine::Application::Quit();
}

// A lifted cover takes no touch from the moment it starts to fade.
void CanvasControllerPots::LiftCover() {
    if (!loading) return;
    engine::tween::Fade(*loading, 0.0f, kCoverFadeSeconds);
    loading->SetInteractable(false);
    loading->SetBlocksRaycasts(false);
}

// Besides serving the poll, this is called when the cover lifts, so that a feed is requested
// without waiting for the next tick.
void CanvasControllerPots::RefreshData() {
    if (auto* fetcher = DataFetcher::Instance()) fetcher->StartPots.Raise();
}

void CanvasControllerPots::CheckLoading() {
    // An alpha of 0 tells that the cover has already gone. Pictures arriving at 3 s start a fade
    // that ends at 4.25 s, so the check at 5 s returns here.
    if (!loading || loading->alpha() == 0) return;
    LiftCover();
    RefreshData();
    HideAllScreensExcept(PotsScreen::Voting);
    engine::Log("Unable to download bg image");
}

void CanvasControllerPots::HideAllScreensExcept(PotsScreen target) {
    // OnShowInstructionScreen re-enters this method with Instruction, which skips this block, so
    // the nesting ends. CurrentScreen passes through Instruction and ends as Voting. The voting
    // panel itself is not hidden for either target.
    if (target == PotsScreen::Voting) {
        if (prefs::Get(prefs::TutorialComplete) != 0) {
            OnShowInstructionScreen();
            prefs::Set(prefs::TutorialComplete, 0);
        } else if (instructionScreen) {
            instructionScreen->HideScreen.Raise();
        }
    }
    CurrentScreen = target;
}

void CanvasControllerPots::OnShowVotingScreen(const std::string& targetName) {
    HideAllScreensExcept(PotsScreen::Voting);
    if (votingScreen) {
        votingScreen->gameObject().SetActive(true);
        votingScreen->ShowScreen.Raise();
        // Set before the stored feed is raised at the end, so the feed's handlers already find the
        // target name.
        votingScreen->SetTargetName(targetName);
    }
    if (prefs::Get(prefs::GameVotedOrZero(targetName)) != 0) OnShowInstructionScreen();
    if (currentTargetsDataModel && votingScreen) votingScreen->TargetDataModelReceived.Raise(*currentTargetsDataModel);
}

void CanvasControllerPots::OnShowInstructionScreen() {
    // CurrentScreen becomes Instruction even when no instructions panel is set.
    HideAllScreensExcept(PotsScreen::Instruction);
    if (!instructionScreen) return;
    instructionScreen->gameObject().SetActive(true);
    instructionScreen->ShowScreen.Raise();
}

void CanvasControllerPots::OnMenuItemClick(int index) {
    if (index == 1) {
        engine::SceneManager::LoadScene(SceneIndex::ThirdFeature);
    } else if (index == 0) {
        // Must be written before the scene loads: the match vote's controller reads the mode when
        // it is first enabled, and 1 makes it start on the results.
        prefs::Set(prefs::GameMode, 1);
        engine::SceneManager::LoadScene(SceneIndex::MatchVote);
    }
}

}  // namespace qorvote
