/*
 * Connects the leaderboard events to two tables and switches between them. Start subscribes to
 * everything; showing the screen raises a data request, and the answers come back through
 * UserDataReceived and PlayerDataReceived. User scores are stored in leaderboardModel and drawn
 * row by row on the list's demand, while player rows are filled at once. Tabs and covers are only
 * faded, so their objects stay active and touches are switched separately.
 */
#include "module/leaderboard/LeaderboardScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "module/common/PrefKeys.h"
#include "module/config/LanguageManager.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/data/LeaderboardPermission.h"
#include "module/leaderboard/PlayerScoreTableRow.h"
#include "module/leaderboard/PrefrencesPopUpScreen.h"
#include "module/leaderboard/UserScoreTableRow.h"

namespace qorvote {

namespace {
constexpr float kQuick = 0.25f, kSlow = 0.5f;

// The user's own row names them so, never by the device identifier it is stored under; by the
// language table (any other language: Spanish).
struct OwnRowLabel {
    const char* language;
    const char* text;
};
constexpr OwnRowLabel kOwnRowLabels[] = {{"en", "You"}, {"es", "T\u00fa"}, {"ca", "Tu"}, {"eu", "Zu"}};

std::string OwnRowLabelFor(const std::string& language) {
    for (const auto& label : kOwnRowLabels)
        if (language == label.language) return label.text;
    // The fallback is taken by position, so Spanish must stay the second entry of the table.
    return kOwnRowLabels[1].text;
}

// An empty name is refused first; otherwise it would match any of the three identifiers that is
// still empty.
bool IsOwnName(const std::string& name) {
    const auto* dispatcher = DataDispatcher::Instance();
    return dispatcher && !name.empty() &&
           (name == dispatcher->OrbiID || name == dispatcher->Username || name == dispatcher->Email);
}

// The first board's entries; none when the answer has no board.
const std::vector<users>* FirstBoard(const LeaderboardModel& model) {
    // Points into the model it was given, so the result holds only until that model is replaced.
    return model.scores.empty() ? nullptr : &model.scores.front().users;
}
}  // namespace

void LeaderboardScreen::Start() {
    UserDataReceived.Add(*this, [this](const LeaderboardModel& model) { OnUserDataReceived(model); });
    PlayerDataReceived.Add(*this,
                           [this](const std::vector<LeaderboardPlayerDetails>& list) { OnPlayerDataReceived(list); });
    // The popup has to exist by the time Start runs; without it the blur and the notice don't
    // follow its events.
    if (auto* popup = PrefrencesPopUpScreen::Instance()) {
        popup->SharePermission.Add(*this, [this](bool value) { OnPermissionShared(value); });
        popup->HideScreenComplete.Add(*this, [this] { ShowSnackBar(); });
    }
    ShowScreen.Add(*this, [] {
        if (auto* fetcher = DataFetcher::Instance()) fetcher->LeaderBoardData.Raise();
        // A sharing answer the server has not had yet goes again before the board is read.
        if (auto* permission = LeaderboardPermission::Instance()) permission->SendUnsent();
    });
    // Set before any data arrives, so that the list can fill its rows as soon as it gets a count.
    if (scroll) scroll->SetItemCallback([this](int i, engine::GameObject& row) { FillUserRow(i, row); });
    CheckUserSharePrefrence();
}

// Only a stored value of 1 lifts the blur; any other value keeps it.
void LeaderboardScreen::CheckUserSharePrefrence() { ShowBlur(prefs::Get(prefs::ShareData) != 1); }

// The player standings need no consent, so the blur goes whatever the stored answer is. Returning
// to the user scores checks the answer again.
void LeaderboardScreen::OnClickMoTM() {
    ShowBlur(false);
    ShowTab(false);
}

void LeaderboardScreen::OnClickUserScore() {
    CheckUserSharePrefrence();
    ShowTab(true);
}

// One tab lit and its table shown; the settings button belongs to the user scores alone.
void LeaderboardScreen::ShowTab(bool userScores) {
    if (selectionTabBg) selectionTabBg->sprite = userScores ? userscoresSelected : motmSelected;
    ShowTable(motmStandingTable.get(), !userScores);
    if (motmStandingText) motmStandingText->color = userScores ? yellow : black;
    if (userscoreText) userscoreText->color = userScores ? black : yellow;
    ShowTable(userscoresTable.get(), userScores);
    if (settingsButton) {
        // The fade alone would leave an invisible button that still reacts to taps.
        settingsButton->SetInteractable(userScores);
        if (auto* image = settingsButton->GetComponent<engine::Image>())
            engine::tween::Fade(*image, userScores ? 1.0f : 0.0f, kQuick);
    }
}

void LeaderboardScreen::OnClickSettings() {
    if (auto* popup = PrefrencesPopUpScreen::Instance()) popup->ShowScreen.Raise();
}

void LeaderboardScreen::SetActiveBlur(bool value) { ShowBlur(value); }

void LeaderboardScreen::OnPermissionShared(bool value) { ShowBlur(!value); }

void LeaderboardScreen::ShowSnackBar() {
    if (!snackbar) return;
    engine::tween::Fade(*snackbar, 1, kQuick);
    Invoke("HideSnackBar", kSnackBarSeconds, [this] { HideSnackBar(); });
}

void LeaderboardScreen::HideSnackBar() {
    if (snackbar) engine::tween::Fade(*snackbar, 0, kQuick);
}

void LeaderboardScreen::OnUserDataReceived(const LeaderboardModel& model) {
    // Stored before the count is set, because FillUserRow reads the rows from this copy and not
    // from the event's argument.
    leaderboardModel = model;
    if (loading) engine::tween::Fade(*loading, 0, kQuick);
    const auto* board = FirstBoard(leaderboardModel);
    const int n = board ? int(board->size()) : 0;
    if (scroll) scroll->SetItemCount(n);
    isDataLoaded = true;
    // Five rows stay fixed; the sixth turns scrolling on.
    EnableScrollOf(userscoreRowsParent.get(), n > kRowsWithoutScrolling);
}

void LeaderboardScreen::FillUserRow(int index, engine::GameObject& row) {
    const auto* board = FirstBoard(leaderboardModel);
    // The list may ask for a position the current board doesn't have; such a row is left as it is.
    if (!board || index < 0 || index >= int(board->size())) return;
    const users& entry = (*board)[size_t(index)];
    const auto* language = LanguageManager::Instance();
    const std::string name =
        IsOwnName(entry.userName) ? OwnRowLabelFor(language ? language->languageCode() : std::string()) : entry.userName;
    // Positions start at 0 and standings at 1, so index 0 shows "1". The server's order is trusted
    // and nothing is sorted here.
    UserScoreTableRowModel model{name, std::to_string(index + 1), entry.bold,
                                 std::to_string(entry.score.score)};
    if (auto* view = row.GetComponent<UserScoreTableRow>()) view->SetDataModel.Raise(model);
}

void LeaderboardScreen::OnPlayerDataReceived(const std::vector<LeaderboardPlayerDetails>& players) {
    if (loading) engine::tween::Fade(*loading, 0, kQuick);
    // Twelve players give 10 rows, three give 3. The loop below also stops at the number of rows
    // the scene really has.
    const int n = std::min(int(players.size()), kPlayerRows);
    EnableScrollOf(playerscoreRowsParent.get(), n > kRowsWithoutScrolling);
    engine::GameObject* parent = playerscoreRowsParent.get();
    if (!parent) return;
    for (int i = 0; i < n && i < parent->transform().childCount(); ++i) {
        engine::GameObject& rowObject = parent->transform().GetChild(i)->gameObject();
        // Filled before it is activated, so the row appears with its new content.
        if (auto* row = rowObject.GetComponent<PlayerScoreTableRow>()) row->SetDataModel.Raise(players[size_t(i)]);
        rowObject.SetActive(true);
    }
}

void LeaderboardScreen::ShowBlur(bool shown) {
    // Only faded: the cover takes no touch in any case (the scene sets it so).
    if (blur) engine::tween::Fade(*blur, shown ? 1.0f : 0.0f, shown ? kQuick : kSlow);
}

void LeaderboardScreen::ShowTable(engine::GameObject* table, bool shown) {
    auto* group = table ? table->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) return;
    engine::tween::Fade(*group, shown ? 1.0f : 0.0f, kQuick);
    // A table at zero alpha would still catch touches meant for the other one, so both flags
    // follow the fade.
    group->SetBlocksRaycasts(shown);
    group->SetInteractable(shown);
}

void LeaderboardScreen::EnableScrollOf(engine::GameObject* rowsParent, bool on) {
    // The scroll view sits on the parent of the rows' container, not on the container itself.
    auto* holder = rowsParent ? rowsParent->transform().parent() : nullptr;
    if (!holder) return;
    if (auto* scrollView = holder->gameObject().GetComponent<engine::ScrollRect>()) scrollView->SetEnabled(on);
}

}  // namespace qorvote
