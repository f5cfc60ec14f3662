#include "module/voting/VotingScreenPots.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "module/common/PrefKeys.h"
#include "module/common/Settings.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/VoteRequest.h"

namespace qorvote {

namespace {
const targets* SeasonGame(const TargetsDataModel& record, const std::string& gameId, int* index) {
    const auto& games = record.targets;
    auto found = std::find_if(games.begin(), games.end(), [&](const targets& t) { return t.metaData.gameId == gameId; });
    if (found == games.end()) return nullptr;
    *index = static_cast<int>(found - games.begin());
    return &*found;
}
}  // namespace

void VotingScreenPots::SetTargetName(const std::string& target) {
    gameID = target;
    int index = -1;
    if (targetDataModel)
        if (const targets* game = SeasonGame(*targetDataModel, gameID, &index)) targetName = game->targetName;
}

void VotingScreenPots::OnClickSponsor(const std::string& url) { engine::Device::Browser().Open(url); }

void VotingScreenPots::OnShowScreen() {
    currentIndex = kFirstIndex;
    loadingCardDataFirstTime = true;
    if (auto* wheelCarousel = Carousel::Instance()) {
        wheelCarousel->Reset();
        wheelCarousel->AutoRotate();
    }
}

void VotingScreenPots::Apply(const std::shared_ptr<const TargetsDataModel>& record) {
    if (!record) return;
    if (!prefs::Get(prefs::Pots).empty()) alreadyVoted = true;
    engine::Log(alreadyVoted ? "True" : "False");
    gameID = kSeasonGame;
    int index = -1;
    if (const targets* game = SeasonGame(*record, gameID, &index)) {
        currentTargetIndex = index;
        targetName = game->targetName;
    } else if (currentTargetIndex == -1) {
        engine::LogError(kMissingGame);
        currentTargetIndex = 0;
    }
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->SetAlreadyVoted(alreadyVoted);
        marker->VoteButtonSetActive(!alreadyVoted);
    }
    if (currentTargetIndex != previousTargetIndex) loadingCardDataFirstTime = true;
    StartRoutine(CacluateTotalVotes(record));

    const targets* current = CurrentGame(*record);
    if (!current) return;  // a record without games has nothing to show
    targetDataModel = record;
    BuildModels(record, *current, false);
    const int players = static_cast<int>(current->responses.size()) - badFields;
    if (loadingCardDataFirstTime && players == 0) return;  // the cards keep what they showed
    const bool dealt = loadingCardDataFirstTime;
    AssignCards(players);
    if (dealt) currentIndex = FrontPlayer(players);
    loadingCardDataFirstTime = false;
    previousTargetIndex = currentTargetIndex;
}

// Only sums: the next record shows these totals.
engine::Routine VotingScreenPots::CacluateTotalVotes(std::shared_ptr<const TargetsDataModel> record) {
    co_await engine::NextFrame{};
    if (auto sum = SumVotes(*record)) {
        totalVotes = *sum;
        totalVotesReady = true;
    }
}

void VotingScreenPots::OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) {
    const targets* game = targetDataModel ? CurrentGame(*targetDataModel) : nullptr;
    if (!game) return;
    const int players = static_cast<int>(game->responses.size()) - badFields;
    if (LoadCard(card, players) >= 0) currentIndex = FrontPlayer(players);
}

void VotingScreenPots::OnVoted(const std::string& responseID) {
    PostDataToServer(responseID, targetName, VotingRequestComplete);
    FadeSnackBar(1);
}

void VotingScreenPots::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                        engine::Event<bool>& onFinished) {
    const Vote vote = VoteOf(votedResponse, target);
    prefs::Set(prefs::Pots, votedResponse);
    if (vote.userName.empty() || vote.userEmail.empty()) return;  // stored, closed at the next record, not sent
    const auto& settings = Settings::Current();
    const RequestStamp stamp = VoteRequest::Sign(vote, settings.seasonVoteSigningKey);
    std::string url = settings.seasonVoteScoreEndpoint + "?ts=" + stamp.ts + "&sign=" + stamp.sign;
    VoteRequest::Send(*this, std::move(url), VoteRequest::Body(vote), [&onFinished](bool ok) { onFinished.Raise(ok); });
}

void VotingScreenPots::OnVotingRequestComplete(bool success) {
    if (!success) return;
    prefs::Set(prefs::GameVoted(gameID), 0);
    engine::Log("Request Complete");
}

}  // namespace qorvote
