#include "module/leaderboard/PrefrencesPopUpScreen.h"

#include "engine/device/Device.h"
#include "engine/ui/UiTweens.h"
#include "module/common/PrefKeys.h"
#include "module/data/LeaderboardPermission.h"

namespace qorvote {

void PrefrencesPopUpScreen::Awake() {
    ClaimInstance();
    GameScreen::Awake();
    ShowScreen.Add(*this, [this] { OnShow(); });
}

void PrefrencesPopUpScreen::OnShow() {
    const int stored = engine::Device::Preferences().GetInt(playerPrefsToSet, prefs::ShareData.fallback);
    if (stored == 0) {
        ShowState(State::No);
        currentSelection = 0;
        Store(0);
    } else if (stored == -1) {
        ShowState(State::NotAnswered);
    } else {
        ShowState(State::Yes);
        currentSelection = 1;
        Store(1);
    }
}

void PrefrencesPopUpScreen::OnClickYes() {
    currentSelection = 1;
    ShowState(State::Yes);
    Store(1);
    if (!SharePermission.Empty()) SharePermission.Raise(true);
    if (auto* permission = LeaderboardPermission::Instance()) permission->PostUserPrefrenceToServer(true);
    Invoke(kHideCall, kHideDelay, [this] { HidePopUp(); });
}

void PrefrencesPopUpScreen::OnClickNo() {
    currentSelection = 0;
    ShowState(State::No);
    Store(0);
    if (!SharePermission.Empty()) SharePermission.Raise(false);
    if (playerPrefsToSet == prefs::ShareData.name || playerPrefsToSet == prefs::SoccerShareData.name)
        if (auto* permission = LeaderboardPermission::Instance()) permission->PostUserPrefrenceToServer(false);
    Invoke(kHideCall, kHideDelay, [this] { HidePopUp(); });
}

void PrefrencesPopUpScreen::ForceShow() {
    CancelInvoke(kHideCall);
    ShowScreen.Raise();
}

void PrefrencesPopUpScreen::HidePopUp() {
    if (!screenCG) return;
    engine::tween::Fade(*screenCG, 0.0f, kFadeSeconds).OnComplete(*this, [this] {
        if (!HideScreenComplete.Empty()) HideScreenComplete.Raise();
    });
    screenCG->SetInteractable(false);
    screenCG->SetBlocksRaycasts(false);
}

void PrefrencesPopUpScreen::ShowState(State state) {
    const bool yesChosen = state == State::Yes, noChosen = state == State::No;
    if (yes) yes->sprite = yesChosen ? selected : unselected;
    if (no) no->sprite = noChosen ? selected : unselected;
    if (yesText) yesText->color = yesChosen ? engine::Color::Black() : engine::Color::White();
    if (noText) noText->color = noChosen ? engine::Color::Black() : engine::Color::White();
}

void PrefrencesPopUpScreen::Store(int value) { engine::Device::Preferences().SetInt(playerPrefsToSet, value); }

}  // namespace qorvote
