#pragma once
// The season vote's screen: the match vote's wheel, cards and marker for one fixed game, the
// player of the season.
//
// How it differs from the match vote's screen:
// - the game is the target whose game id is "Player of the Season" (its target name is what a
//   vote sends); there is no time window and no history;
// - the vote is closed once "pots" holds a response id, for good on this device; "pots" is stored
//   when the server accepted the vote (also after the screen has gone); while the vote is in
//   flight it stays closed, and a vote that was not accepted is offered again with a line (in the
//   snack bar) that says so;
// - cards start on players 0 to 11 in order and the load zone moves one index;
// - every response with a name is shown, enabled or not;
// - the totals of one record take effect at the next one (the first record shows "0" everywhere);
// - the vote goes to the season-vote score endpoint (a setting) signed with the season key, and
//   is not sent at all without a user name and e-mail (a vote not counted); nothing of the signed
//   text is logged.
// Main thread only, except the post.
//
//   screen.ShowScreen.Raise();
//   screen.TargetDataModelReceived.Raise(seasonFeed);
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "module/voting/WheelVotingScreen.h"

namespace qorvote {

class VotingScreenPots : public WheelVotingScreen {
public:
    static constexpr const char* kSeasonGame = "Player of the Season";
    static constexpr int kFirstIndex = 6;

    // The snack bar's label: the scene gives it the thanks; a failed vote puts its own line there.
    engine::Ref<engine::Text> snackBarText;

    void SetTargetName(const std::string& target);
    void ShowSnackBarMessage() { FadeSnackBar(1); }
    void OnClickSponsor(const std::string& url);
    void PostDataToServer(const std::string& votedResponse, const std::string& target, engine::Event<bool>& onFinished);

protected:
    void OnShowScreen() override;
    void OnVotingRequestComplete(bool success) override;
    void OnVoted(const std::string& responseID) override;
    void OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) override;
    void Apply(const std::shared_ptr<const TargetsDataModel>& record) override;

private:
    void ShowSnackBarText(const std::string& text, bool failure);
    std::string thanks_;           // the scene's text of the snack bar
    bool showingFailure_ = false;  // the snack bar says the last vote failed
    engine::Routine CacluateTotalVotes(std::shared_ptr<const TargetsDataModel> record);
};

}  // namespace qorvote
