/*
 * Puts up a notice when the data fetcher reports a failed request, and turns its two controls into
 * a retry or a way out. The failure on display is held in shown_; while that is empty, clicks on
 * either control are ignored.
 */
#include "module/shell/FailureNotice.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/shell/CanvasController.h"

namespace qorvote {

void FailureNotice::Start() {
    if (DataFetcher* fetcher = DataFetcher::Instance())
        fetcher->RequestFailed.Add(*this, [this](FetchFailure failure) { Show(failure); });
}

void FailureNotice::Show(FetchFailure failure) {
    shown_ = failure;
    // The enum value is the index, so the texts must stand in the order of FetchFailure.
    if (message) message->SetText(messages[static_cast<size_t>(failure)]);
    if (panel) panel->SetShown(true);
    engine::LogWarning("Showing the failure notice: " + std::string(failure == FetchFailure::Config ? "configuration"
                                                                    : failure == FetchFailure::Feed ? "feed"
                                                                                                    : "leaderboard"));
}

void FailureNotice::Hide() {
    shown_.reset();
    if (panel) panel->SetShown(false);
}

void FailureNotice::OnClickTryAgain() {
    if (!shown_) return;
    // Copied first because Hide clears shown_. Hiding before the retry also means that a new
    // failure raised during it stays on display.
    const FetchFailure failure = *shown_;
    Hide();
    DataFetcher* fetcher = DataFetcher::Instance();
    if (!fetcher) return;
    switch (failure) {
        case FetchFailure::Config: fetcher->OnGetConfig(); break;
        case FetchFailure::Feed: fetcher->RefreshData(); break;
        case FetchFailure::Leaderboard: fetcher->LeaderBoardData.Raise(); break;
    }
}

void FailureNotice::OnClickBack() {
    if (!shown_) return;
    const FetchFailure failure = *shown_;
    Hide();
    CanvasController* controller = CanvasController::Instance();
    if (!controller) return;
    // Without the leaderboard the results can still be shown; a failed configuration or feed leads
    // out of the module.
    if (failure == FetchFailure::Leaderboard)
        controller->OnShowAllResultScreen();
    else
        controller->QuitUnityAndroid();
}

}  // namespace qorvote
