#pragma once
// What the two voting screens (the match vote's and the season vote's) share: the twelve cards of
// the wheel and the player models on them, the first-time spread of the players over the cards and
// the load zone's next player (one rule for both wheels, EndlessWheel), the cards following their
// players by name, the vote percentages,
// and the signed vote post. Each screen keeps its own rules: which game is current, which
// responses count, where the cards start, how the load zone steps, what a vote changes.
//
// - On its first enable the screen subscribes, in this order: its show handler, its request
//   completion, the cards from the wheel's children, the marker's Voted, the load zone, its own
//   record event; then what the screen adds (OnFirstEnable). The marker may come later in the
//   scene than the screen's panel: then Voted is bound on start.
// - PlayerCardData is made afresh at each application; a model of the same record that nothing
//   but the list holds cannot be told apart from a new one, so it is kept (see BuildModels).
// Main thread only, except the vote post.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "module/common/EndlessWheel.h"
#include "module/data/TargetsDataModel.h"
#include "module/screen/GameScreen.h"
#include "module/voting/LoadPlayerCarouselCardDataTrigger.h"
#include "module/voting/PlayerCarouselCardModel.h"
#include "module/voting/PlayerCarouselCardView.h"
#include "module/voting/VoteRequest.h"

namespace qorvote {

class WheelVotingScreen : public GameScreen {
public:
    static constexpr float kSnackBarSeconds = 0.25f;

    engine::Ref<engine::RectTransform> wheel;
    engine::Ref<engine::CanvasGroup> snackbarCG;
    engine::Ref<LoadPlayerCarouselCardDataTrigger> loadPlayerCarouselCardDataTrigger;
    std::vector<PlayerCarouselCardModelPtr> PlayerCardData;
    std::vector<engine::Ref<PlayerCarouselCardView>> CarouselCards;
    engine::Event<const TargetsDataModel&> TargetDataModelReceived;
    engine::Event<bool> VotingRequestComplete;
    bool loadingCardDataFirstTime = true;
    int currentIndex = 0;
    int previousTargetIndex = -1;
    std::string gameID;
    std::string targetName;
    std::shared_ptr<const TargetsDataModel> targetDataModel;  // the last applied record
    int currentTargetIndex = -1;
    bool alreadyVoted = false;
    int badFields = 0;
    int totalVotes = 0;
    bool totalVotesReady = false;

    void OnEnable() override;
    void Start() override { BindMarker(); }

    void HideSnackBarMessage();
    // floor(votes / total x 100) in single precision; 0 without votes.
    static int VotePercentage(int votes, int total);
    static std::string GetSHA512_Managed(std::string_view text);

    static constexpr const char* kMissingGame =
        "Current Game does not exists in the data feed!. Make sure current_game shared pref. is set currectly.";

protected:
    // The screen's own handlers (this hides GameScreen's base show handler, which still runs first).
    virtual void OnShowScreen() = 0;
    virtual void OnVotingRequestComplete(bool success) = 0;
    virtual void OnVoted(const std::string& responseID) = 0;
    virtual void OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) = 0;
    virtual void Apply(const std::shared_ptr<const TargetsDataModel>& record) = 0;
    virtual void OnFirstEnable() {}

    // The game at currentTargetIndex of the record, or null.
    const targets* CurrentGame(const TargetsDataModel& record) const;
    // PlayerCardData and badFields from `game` of `record`: a response counts unless its player's
    // name is empty or (with `enabledOnly`) it is not enabled.
    void BuildModels(const std::shared_ptr<const TargetsDataModel>& record, const targets& game, bool enabledOnly);
    // First time: the cards are dealt their places around the wheel (EndlessWheel) and each gets
    // the player of its place, player 0 at the marker; otherwise each card follows its player by
    // name.
    void AssignCards(int players);
    // The card passed the load zone: it gets the player it brings to the marker, turning the way
    // the wheel turns. The player's index, or -1 when nothing was loaded.
    int LoadCard(PlayerCarouselCardView& card, int players);
    // The players at the two ends of the wheel's window, ahead (counter-clockwise) and behind.
    int FrontPlayer(int players) const { return window_.Front(players); }
    int BackPlayer(int players) const { return window_.Back(players); }
    // The sum of the votes of the current game in `record`, skipped responses included (none
    // without a current game).
    std::optional<int> SumVotes(const TargetsDataModel& record) const;
    // The vote of the user as the dispatcher knows them, with the sharing consent.
    Vote VoteOf(const std::string& responseID, const std::string& target) const;
    // Sends `vote` for `gameKey` to `url` (VoteRequest). By the answer, whatever became of the
    // screen, `keep(accepted)` runs, then an accepted vote closes its game (the game's key at 0,
    // "Request Complete"); `onFinished` follows while the screen lives.
    void SendVote(const std::string& gameKey, std::string url, const Vote& vote, std::function<void(bool)> keep,
                  engine::Event<bool>& onFinished);
    void FadeSnackBar(float alpha);
    // A model in PlayerCardData was changed in place: the next application sets every model again.
    void ModelsChanged() { modelsTouched_ = true; }
    // No vote button until an application finds a game with a player to vote for.
    static void CloseVoteUntilApplied();

private:
    void OnTargetDataModelReceived(const TargetsDataModel& record);
    void BindMarker();

    bool enabledOnce_ = false;
    bool markerBound_ = false;
    EndlessWheel window_;
    // The record and game PlayerCardData was made from, with its valid responses and all its votes.
    struct ValidResponse {
        uint32_t index;  // in the game's responses
        int32_t votes;
    };
    std::shared_ptr<const TargetsDataModel> listOf_;
    int listTarget_ = -1;
    bool listEnabledOnly_ = false;
    std::vector<ValidResponse> validResponses_;
    int64_t listVotes_ = 0;
    uint64_t listGeneration_ = 0;  // counts the lists made
    // Gives the card the model at `index`, remembered as handed out (see BuildModels).
    void HandOut(PlayerCarouselCardView& card, size_t index);
    std::vector<uint32_t> handedOut_;
    bool modelsTouched_ = true;
    bool modelsVoted_ = false;
    // The list and totals the models' percentages were last written for.
    uint64_t scoresGeneration_ = 0;
    bool scoresReady_ = false;
    int scoresTotal_ = 0;
    // Index of the last model of each name in PlayerCardData, for the list it was made from.
    std::unordered_map<std::string, size_t> lastOfName_;
    uint64_t namesGeneration_ = 0;
};

}  // namespace qorvote
