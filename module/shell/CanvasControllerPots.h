#pragma once
// The season vote's shell: starts the scene, polls the season feed every 2 seconds (first after 1
// second) and hands each feed to the voting screen.
//
// - Start (first enable): "tutorial_complete" -1 (the instructions show at every opening); the
//   dispatcher's two season pictures; the subscriptions; the poll; the loading time-out at 5 s.
// - The cover lifts when both pictures arrived or at the time-out ("Unable to download bg image"),
//   whichever comes first; either then puts the voting screen in front (with the instructions
//   over it while the tutorial is due).
// - Back (the bar's control or the device's back key) ends the engine application; menu item 0
//   opens the match vote on its results ("game_mode" 1), item 1 the third feature.
// Main thread only.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "module/data/TargetsDataModel.h"
#include "module/shell/HeadlineAreaPots.h"
#include "module/shell/InstructionScreen.h"
#include "module/shell/PotsScreen.h"
#include "module/voting/VotingScreenPots.h"

namespace qorvote {

class CanvasControllerPots : public engine::Behaviour {
public:
    static constexpr double kFirstPoll = 1, kPollPeriod = 2, kLoadingTimeOut = 5;
    static constexpr float kCoverFadeSeconds = 1.25f;

    engine::Ref<HeadlineAreaPots> headlineArea;
    engine::Ref<VotingScreenPots> votingScreen;
    engine::Ref<InstructionScreen> instructionScreen;
    engine::Ref<engine::CanvasGroup> loading;
    engine::Ref<engine::RawImage> bg;
    engine::Ref<engine::RawImage> instructions;
    PotsScreen CurrentScreen = PotsScreen::Instruction;

    PotsScreen currentScreen() const { return CurrentScreen; }
    void currentScreen(PotsScreen screen) { CurrentScreen = screen; }

    void OnEnable() override;
    void Update() override;

private:
    void OnShowVotingScreen(const std::string& targetName);
    void OnShowInstructionScreen();
    void HideAllScreensExcept(PotsScreen target);
    void RefreshData();
    void CheckLoading();
    void OnMenuItemClick(int index);
    void LiftCover();

    bool enabledOnce_ = false;
    std::optional<TargetsDataModel> currentTargetsDataModel;
    std::string bgTextureURL;
    std::string instructionTextureURL;
};

}  // namespace qorvote
