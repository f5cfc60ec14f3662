#pragma once
// The screen of the match vote on which the user picks the player of one game.
//
// The canvas controller names the current game (SetTargetName), shows the screen and hands it the
// feed and the user's history through the two events below. The screen turns the game's valid
// players into card models, spreads them over the wheel's twelve cards (players 0 to 5 on cards 0
// to 5, the last six on cards 6 to 11), and loads the next player into each card that passes the
// load zone, keeping both ends of the window, so any number of players turn on an endless wheel.
//
// - From the first application on, the latest record is applied again once a frame (one totals
//   routine pending at a time): the vote state (open, voted, over) follows the game's own key and
//   the clock, the percentages follow the latest record.
// - The vote goes to the game the screen shows (the first game when the named one is not in the
//   feed), and is offered only while that game is open and has a player on the wheel.
// - A confirmed vote is stored under "vote-" + target name before it is sent; the signed post runs
//   on its own thread and its end comes back on the main thread (VotingRequestComplete). While it
//   is in flight the vote stays closed and the thanks stay; only an accepted vote sets the game's
//   own key to 0, which closes the vote, also when the screen has gone meanwhile. A failed vote
//   reopens with a line that says it was not counted; nothing is sent again by itself.
// - The snack bar shows the pending message in the current language at each language refresh.
// Main thread only, except the post.
//
//   screen.SetTargetName("G7");
//   screen.ShowScreen.Raise();
//   screen.TargetDataModelReceived.Raise(feed);
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "module/data/UserHistory.h"
#include "module/voting/WheelVotingScreen.h"

namespace qorvote {

class VotingScreen : public WheelVotingScreen {
public:
    static constexpr int kFrontCards = 6;  // cards 0 to 5 start on players 0 to 5

    engine::Ref<engine::RectTransform> carousel;
    engine::Ref<engine::Text> weekNumber;
    engine::Ref<engine::Text> snackBarText;
    engine::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;
    int backCurrentIndex = 0;
    int totalNumberOfPlayers = 0;

    // The message the snack bar shows at each language refresh (an appStrings field name).
    // voteFailed is a built-in text (VoteTexts), the others the configuration's.
    enum class SnackBar { None, thankyouForVoting, votingInProgress, votingIsOver, voteFailed };
    SnackBar pendingMessage() const { return pendingMessage_; }
    bool totalsPending() const { return totalsPending_; }

    void Start() override;
    void OnDisable() override;

    void SetTargetName(const std::string& target);
    void ShowSnackBarMessage(const std::string& message);
    void PostDataToServer(const std::string& votedResponse, const std::string& target, engine::Event<bool>& onFinished);

protected:
    void OnFirstEnable() override;
    void OnShowScreen() override;
    void OnVotingRequestComplete(bool success) override;
    void OnVoted(const std::string& responseID) override;
    void OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) override;
    void Apply(const std::shared_ptr<const TargetsDataModel>& record) override;

private:
    void BindToScene();
    void OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& history);
    engine::Routine CacluateTotalVotes(std::shared_ptr<const TargetsDataModel> record);

    bool configBound_ = false, languageBound_ = false;
    bool totalsPending_ = false;
    SnackBar pendingMessage_ = SnackBar::None;
    std::string shownGame_, sentGame_;  // the game on the wheel, the game of the last vote sent
    bool voteFailed_ = false;           // the last vote for the shown game was not accepted
};

}  // namespace qorvote
