#include "module/voting/VotingScreenPots.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "module/common/PrefKeys.h"
#include "module/common/Settings.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/VoteRequest.h"
#include "module/voting/VoteTexts.h"
#include "module/config/LanguageManager.h"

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
    CloseVoteUntilApplied();
    currentIndex = kFirstIndex;
    loadingCardDataFirstTime = true;
    if (auto* wheelCarousel = Carousel::Instance()) {
        wheelCarousel->Reset();
        wheelCarousel->AutoRotate();
    }
}

void VotingScreenPots::Apply(const std::shared_ptr<const TargetsDataModel>& record) {
    if (!record) return;
    // Closed for good once a vote was accepted ("pots" is stored then), and while one is in flight.
    alreadyVoted = !prefs::Get(prefs::Pots).empty() || VoteRequest::InFlight(kSeasonGame);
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
    if (currentTargetIndex != previousTargetIndex) loadingCardDataFirstTime = true;
    StartRoutine(CacluateTotalVotes(record));

    const targets* current = CurrentGame(*record);
    // A record without games has nothing to show, and nothing to vote for.
    const int players = current ? static_cast<int>(current->responses.size()) : 0;
    if (current) {
        targetDataModel = record;
        BuildModels(record, *current, false);
    }
    const int shown = current ? players - badFields : 0;
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->SetAlreadyVoted(alreadyVoted || shown == 0);
        marker->VoteButtonSetActive(!alreadyVoted && shown > 0);
    }
    if (!current) return;
    if (loadingCardDataFirstTime && shown == 0) return;  // the cards keep what they showed
    const bool dealt = loadingCardDataFirstTime;
    AssignCards(shown);
    if (dealt) currentIndex = FrontPlayer(shown);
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
    if (alreadyVoted || VoteRequest::InFlight(kSeasonGame)) return;
    if (std::none_of(PlayerCardData.begin(), PlayerCardData.end(),
                     [&](const PlayerCarouselCardModelPtr& m) { return !responseID.empty() && m->ResponseID == responseID; }))
        return;
    // Closed while the vote is in flight; the answer decides what follows.
    alreadyVoted = true;
    if (auto* marker = PlayerHighlightCard::Instance()) marker->SetAlreadyVoted(true);
    ShowSnackBarText(showingFailure_ ? thanks_ : std::string(), false);
    PostDataToServer(responseID, targetName, VotingRequestComplete);
}

void VotingScreenPots::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                        engine::Event<bool>& onFinished) {
    const Vote vote = VoteOf(votedResponse, target);
    // Without a user name or e-mail nothing can be sent: not counted, so not stored either.
    if (vote.userName.empty() || vote.userEmail.empty()) {
        onFinished.Raise(false);
        return;
    }
    const auto& settings = Settings::Current();
    const RequestStamp stamp = VoteRequest::Sign(vote, settings.seasonVoteSigningKey);
    std::string url = WithStamp(settings.seasonVoteScoreEndpoint, stamp);
    // An accepted vote stores "pots" beside the game's key.
    SendVote(kSeasonGame, std::move(url), vote, [choice = votedResponse](bool ok) {
        if (ok) prefs::Set(prefs::Pots, choice);
    }, onFinished);
}

// A vote that was not accepted is offered again, with a line that says so.
void VotingScreenPots::OnVotingRequestComplete(bool success) {
    if (success) return;
    alreadyVoted = !prefs::Get(prefs::Pots).empty();
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->SetAlreadyVoted(alreadyVoted);
        marker->VoteButtonSetActive(!alreadyVoted);
    }
    const auto* language = LanguageManager::Instance();
    ShowSnackBarText(BuiltInVoteTexts(language ? language->languageCode() : std::string()).voteFailed, true);
}

void VotingScreenPots::ShowSnackBarText(const std::string& text, bool failure) {
    // The scene's text is kept for the next vote before a failure line takes its place.
    if (snackBarText && !showingFailure_) thanks_ = snackBarText->text();
    showingFailure_ = failure;
    if (snackBarText && !text.empty()) snackBarText->SetText(text);
    FadeSnackBar(1);
}

}  // namespace qorvote
