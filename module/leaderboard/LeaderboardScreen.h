#pragma once
// The match vote's leaderboards in two tabs: the player standings (games won, computed by the data
// service from the feed) and the user scores (the server's first board, in its order). The user
// scores are covered by the blur until the user agrees to appear on shared leaderboards; the
// settings button opens the sharing popup, and a notice shows for 3 seconds after it has hidden.
//
// - Every show asks the fetcher for a fresh leaderboard; a failed request leaves the tables.
// - User scores live on a recycling list: standing = position + 1, bold = the server's own row
//   of the user. Player standings fill up to ten rows placed in the scene; rows beyond the list
//   keep their state. Either table scrolls only with more than five rows.
// - A model without a board shows an empty user list.
//
//   screen.UserDataReceived.Raise(model);
//   screen.PlayerDataReceived.Raise(players);
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "module/data/LeaderboardModel.h"
#include "module/data/LeaderboardPlayerDetails.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class LeaderboardScreen : public GameScreen {
public:
    engine::Ref<engine::Image> selectionTabBg;
    engine::Ref<engine::Text> motmStandingText;
    engine::Ref<engine::Text> userscoreText;
    engine::Color black = engine::Color::Black();
    engine::Color yellow{1, 0.84f, 0, 1};
    engine::SpritePtr motmSelected;
    engine::SpritePtr userscoresSelected;
    engine::Ref<engine::GameObject> motmStandingTable;
    engine::Ref<engine::GameObject> userscoresTable;
    engine::Ref<engine::GameObject> userscoreRowsParent;
    engine::Ref<engine::GameObject> playerscoreRowsParent;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::CanvasGroup> snackbar;
    engine::Ref<engine::CanvasGroup> blur;
    engine::Ref<engine::Text> loading;
    engine::Ref<engine::RecyclingListView> scroll;
    engine::Event<const LeaderboardModel&> UserDataReceived;
    engine::Event<const std::vector<LeaderboardPlayerDetails>&> PlayerDataReceived;
    bool isDataLoaded = false;
    LeaderboardModel leaderboardModel;

    static constexpr int kPlayerRows = 10;
    static constexpr int kRowsWithoutScrolling = 5;
    static constexpr float kSnackBarSeconds = 3;

    void Start() override;

    void OnClickMoTM();
    void OnClickUserScore();
    void OnClickSettings();
    void SetActiveBlur(bool value);

    void CheckUserSharePrefrence();
    void ShowSnackBar();
    void HideSnackBar();
    void OnPermissionShared(bool value);
    void OnUserDataReceived(const LeaderboardModel& model);
    void OnPlayerDataReceived(const std::vector<LeaderboardPlayerDetails>& players);

private:
    void ShowTab(bool userScores);
    void FillUserRow(int index, engine::GameObject& row);
    void ShowBlur(bool shown);
    static void ShowTable(engine::GameObject* table, bool shown);
    static void EnableScrollOf(engine::GameObject* rowsParent, bool on);
};

}  // namespace qorvote
