#pragma once
// The screen of the match vote on which the user picks the player of one game.
//
// The canvas controller names the current game (SetTargetName), shows the screen and hands it the
// feed and the user's history through the two events below. The screen turns the game's valid
// players into card models, spreads them over the wheel's twelve cards, and loads the next player
// into each card that passes the load zone, so any number of players turn on an endless wheel.
//
// - From the first application on, the latest record is applied again once a frame (one totals
//   routine pending at a time): the vote state (open, voted, over) follows the preferences and the
//   clock, the percentages follow the latest record.
// - A confirmed vote is stored under "vote-" + target name before it is sent; the signed post runs
//   on its own thread and its end comes back on the main thread (VotingRequestComplete). Only an
//   accepted vote sets the game's own key to 0, which closes the vote.
// - The snack bar shows the pending message in the current language at each language refresh.
// Main thread only, except the post.
//
//   screen.SetTargetName("G7");
//   screen.ShowScreen.Raise();
//   screen.TargetDataModelReceived.Raise(feed);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/shell/GameScreen.h"
#include "module/voting/LoadPlayerCarouselCardDataTrigger.h"
#include "module/voting/PlayerCarouselCardModel.h"
#include "module/voting/PlayerCarouselCardView.h"

namespace qorvote {

class VotingScreen : public GameScreen {
public:
    static constexpr int kFrontCards = 6;  // cards 0 to 5 start on players 0 to 5
    static constexpr float kSnackBarSeconds = 0.25f;

    engine::Ref<engine::RectTransform> wheel;
    engine::Ref<engine::RectTransform> carousel;
    engine::Ref<engine::Text> weekNumber;
    engine::Ref<engine::Text> snackBarText;
    engine::Ref<engine::CanvasGroup> snackbarCG;
    engine::Ref<LoadPlayerCarouselCardDataTrigger> loadPlayerCarouselCardDataTrigger;
    std::vector<PlayerCarouselCardModelPtr> PlayerCardData;
    std::vector<engine::Ref<PlayerCarouselCardView>> CarouselCards;
    engine::Event<const TargetsDataModel&> TargetDataModelReceived;
    engine::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;
    engine::Event<bool> VotingRequestComplete;
    bool loadingCardDataFirstTime = true;
    int currentIndex = 0;
    int backCurrentIndex = 0;
    int previousTargetIndex = -1;
    std::string gameID;
    std::string targetName;
    std::shared_ptr<const TargetsDataModel> targetDataModel;  // the last applied record
    int currentTargetIndex = -1;
    bool alreadyVoted = false;
    int badFields = 0;
    int totalNumberOfPlayers = 0;
    int totalVotes = 0;
    bool totalVotesReady = false;

    // The message the snack bar shows at each language refresh (an appStrings field name).
    enum class SnackBar { None, thankyouForVoting, votingInProgress, votingIsOver };
    SnackBar pendingMessage() const { return pendingMessage_; }
    bool totalsPending() const { return totalsPending_; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void SetTargetName(const std::string& target);
    void ShowSnackBarMessage(const std::string& message);
    void HideSnackBarMessage();
    void OnVoted(const std::string& responseID);
    void PostDataToServer(const std::string& votedResponse, const std::string& target, engine::Event<bool>& onFinished);
    static std::string GetSHA512_Managed(std::string_view text);

    // floor(votes / total x 100) in single precision; 0 without votes.
    static int VotePercentage(int votes, int total);

private:
    void BindToScene();
    void OnShowScreen();
    void OnTargetDataModelReceived(const TargetsDataModel& record);
    void Apply(const std::shared_ptr<const TargetsDataModel>& record);
    void AssignCards(int players);
    void OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& history);
    void OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card);
    void OnVotingRequestComplete(bool success);
    engine::Routine CacluateTotalVotes(std::shared_ptr<const TargetsDataModel> record);

    bool enabledOnce_ = false;
    bool votedBound_ = false, configBound_ = false, languageBound_ = false;
    bool totalsPending_ = false;
    SnackBar pendingMessage_ = SnackBar::None;
    // The record and game PlayerCardData was made from, and its valid responses in order.
    struct ValidResponse {
        uint32_t index;  // in the game's responses
        int32_t votes;
    };
    std::shared_ptr<const TargetsDataModel> listOf_;
    int listTarget_ = -1;
    std::vector<ValidResponse> validResponses_;
    int64_t listVotes_ = 0;  // of every response, skipped ones included
    // Index of the last model of each name in PlayerCardData, for the record and game it was made from.
    std::unordered_map<std::string, size_t> lastOfName_;
    std::shared_ptr<const TargetsDataModel> namesOf_;
    int namesTarget_ = -1;
};

}  // namespace qorvote
