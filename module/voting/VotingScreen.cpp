#include "module/voting/VotingScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"
#include "module/common/PrefKeys.h"
#include "module/common/Settings.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/data/GameState.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/VoteRequest.h"
#include "module/voting/VoteTexts.h"
#include "module/common/AddressForLog.h"

namespace qorvote {

namespace {

const std::string& MessageText(const LanguageManager& language, VotingScreen::SnackBar message) {
    const appStrings& texts = language.AppStrings;
    switch (message) {
        case VotingScreen::SnackBar::voteFailed: return BuiltInVoteTexts(language.languageCode()).voteFailed;
        case VotingScreen::SnackBar::thankyouForVoting: return texts.thankyouForVoting;
        case VotingScreen::SnackBar::votingInProgress: return texts.votingInProgress;
        case VotingScreen::SnackBar::votingIsOver: return texts.votingIsOver;
        case VotingScreen::SnackBar::None: break;
    }
    static const std::string none;
    return none;
}

}  // namespace

// --- Set-up ------------------------------------------------------------------------------------

void VotingScreen::OnFirstEnable() {
    UserHistoryModelReceived.Add(*this,
                                 [this](const UserHistory::UserHistoryModel& history) { OnUserHistoryModelReceived(history); });
    BindToScene();
}

// The configuration holder and the language manager may come later in the scene than this
// panel: what was not there at the first enable is bound on start.
void VotingScreen::Start() {
    WheelVotingScreen::Start();
    BindToScene();
}

void VotingScreen::BindToScene() {
    if (!configBound_)
        if (auto* config = Config::Instance()) {
            configBound_ = true;
            config->ConfigReady.Add(*this, [this] {
                if (!carousel) return;
                const engine::Vec3 at = carousel->localPosition();
                carousel->SetLocalPosition({at.x, Config::Instance()->Model().motm.votingScreenPositionY, at.z});
            });
        }
    if (!languageBound_)
        if (auto* language = LanguageManager::Instance()) {
            languageBound_ = true;
            language->LanguageStringsReady.Add(*this, [this] {
                if (pendingMessage_ != SnackBar::None)
                    ShowSnackBarMessage(MessageText(*LanguageManager::Instance(), pendingMessage_));
            });
        }
}

// A deactivated screen's routines end: the next application starts the totals again.
void VotingScreen::OnDisable() { totalsPending_ = false; }

void VotingScreen::SetTargetName(const std::string& target) {
    gameID = target;
    targetName = target;
    if (auto* marker = PlayerHighlightCard::Instance()) marker->CurrentTargetName = target;
}

void VotingScreen::OnShowScreen() {
    CloseVoteUntilApplied();
    pendingMessage_ = SnackBar::None;
    loadingCardDataFirstTime = true;
    currentIndex = kFrontCards - 1;
    backCurrentIndex = totalNumberOfPlayers < kFrontCards ? 0 : totalNumberOfPlayers - kFrontCards;
    if (auto* wheelCarousel = Carousel::Instance()) {
        wheelCarousel->Reset();
        wheelCarousel->AutoRotate();
    }
}

// --- Applying a record -------------------------------------------------------------------------

void VotingScreen::Apply(const std::shared_ptr<const TargetsDataModel>& record) {
    if (!record || targetName.empty()) {
        CloseVoteUntilApplied();  // no game named: nothing to vote for
        return;
    }
    const auto& games = record->targets;
    auto found = std::find_if(games.begin(), games.end(), [&](const targets& t) { return t.targetName == targetName; });
    if (found != games.end()) {
        currentTargetIndex = static_cast<int>(found - games.begin());
    } else if (currentTargetIndex == -1) {
        engine::LogError(kMissingGame);
        currentTargetIndex = 0;
    }
    // A record without games (or without the one found before) has nothing to show.
    const targets* current = CurrentGame(*record);
    if (!current) return;
    const targets& game = *current;
    // The vote, its key and the badge are the shown game's, also when it stands in for a missing one.
    if (shownGame_ != game.targetName) {
        shownGame_ = game.targetName;
        voteFailed_ = false;
    }
    gameID = game.targetName;
    if (auto* marker = PlayerHighlightCard::Instance()) marker->CurrentTargetName = gameID;

    const int32_t now = NowSeconds();
    const double end = game.endTime / 1000;
    // A vote in flight is no open vote: the answer decides what follows.
    const bool voted = prefs::Get(prefs::GameVoted(gameID)) == 0 || VoteRequest::InFlight(gameID);
    alreadyVoted = voted;
    if (now < end)
        pendingMessage_ = voted ? SnackBar::thankyouForVoting
                                : (voteFailed_ ? SnackBar::voteFailed : SnackBar::votingInProgress);
    if (now > end) {
        alreadyVoted = true;
        pendingMessage_ = SnackBar::votingIsOver;
    }
    if (currentTargetIndex != previousTargetIndex) loadingCardDataFirstTime = true;
    if (!totalsPending_) StartRoutine(CacluateTotalVotes(record));

    if (weekNumber) weekNumber->SetText(game.targetName);
    targetDataModel = record;
    BuildModels(record, game, true);
    const int players = static_cast<int>(game.responses.size()) - badFields;
    totalNumberOfPlayers = players;
    if (badFields >= players) engine::Log("Too many bad fields!");
    // No player on the wheel: nothing to vote for, and nothing to say about it.
    if (players == 0 && !alreadyVoted) pendingMessage_ = SnackBar::None;
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->SetAlreadyVoted(alreadyVoted || players == 0);
        marker->VoteButtonSetActive(!alreadyVoted && players > 0);
    }

    if (loadingCardDataFirstTime && players == 0) return;  // the cards keep what they showed
    const bool dealt = loadingCardDataFirstTime;
    AssignCards(players);
    if (dealt) {
        currentIndex = FrontPlayer(players);
        backCurrentIndex = BackPlayer(players);
    }
    loadingCardDataFirstTime = false;
    previousTargetIndex = currentTargetIndex;
}

engine::Routine VotingScreen::CacluateTotalVotes(std::shared_ptr<const TargetsDataModel> record) {
    totalsPending_ = true;
    co_await engine::NextFrame{};
    if (auto sum = SumVotes(*record)) {
        totalVotes = *sum;
        totalVotesReady = true;
    }
    totalsPending_ = false;
    // Applied directly: listeners of the event hear of new records only, not of every frame.
    if (targetDataModel) Apply(targetDataModel);
}

// --- The load zone and the history -------------------------------------------------------------

void VotingScreen::OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) {
    const targets* game = targetDataModel ? CurrentGame(*targetDataModel) : nullptr;
    if (!game) return;
    const int players = static_cast<int>(game->responses.size()) - badFields;
    if (LoadCard(card, players) < 0) return;
    currentIndex = FrontPlayer(players);
    backCurrentIndex = BackPlayer(players);
}

void VotingScreen::OnUserHistoryModelReceived(const UserHistory::UserHistoryModel& history) {
    if (currentTargetIndex == -1 || history.scores.empty()) return;
    const auto& scores = history.scores;
    auto entry = std::find_if(scores.begin(), scores.end(),
                              [&](const UserHistory::Scores& s) { return s.targetName == targetName; });
    if (entry == scores.end()) entry = scores.begin();
    engine::Log(entry->targetName);
    for (auto& model : PlayerCardData)
        if (model->ResponseID == entry->input) {
            model->IsUserVote = true;
            ModelsChanged();
            break;
        }
}

// --- Voting ------------------------------------------------------------------------------------

void VotingScreen::ShowSnackBarMessage(const std::string& message) {
    if (snackBarText) snackBarText->SetText(message);
    FadeSnackBar(1);
}

void VotingScreen::OnVoted(const std::string& responseID) {
    // Only an open vote for a player on the wheel is sent: a confirm while the vote is closed (or
    // in flight) or with no player under the marker changes nothing.
    if (alreadyVoted || gameID.empty() || VoteRequest::InFlight(gameID)) return;
    if (std::none_of(PlayerCardData.begin(), PlayerCardData.end(),
                     [&](const PlayerCarouselCardModelPtr& m) { return !responseID.empty() && m->ResponseID == responseID; }))
        return;
    voteFailed_ = false;
    sentGame_ = gameID;
    PostDataToServer(responseID, gameID, VotingRequestComplete);
    pendingMessage_ = SnackBar::thankyouForVoting;
}

void VotingScreen::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                    engine::Event<bool>& onFinished) {
    Vote vote = VoteOf(votedResponse, target);
    alreadyVoted = true;
    if (auto* marker = PlayerHighlightCard::Instance()) marker->SetAlreadyVoted(true);
    if (vote.userName.empty() || vote.userEmail.empty()) vote.userName = vote.userEmail = vote.sessionId;

    const RequestStamp stamp = VoteRequest::Sign(vote, Settings::Current().voteSigningKey);
    prefs::Set(prefs::StringKey{prefs::VoteKeyName(target), ""}, votedResponse);
    engine::Log("Setting " + target + " to " + votedResponse);
    const auto* config = Config::Instance();
    std::string url = WithStamp(config ? config->Model().motm.endpoints.userScoreData : std::string(), stamp);
    engine::Log(AddressForLog(url));
    SendVote(target, std::move(url), vote, [](bool ok) { engine::Log(ok ? "True" : "False"); }, onFinished);
}

// The game's key was recorded before this runs (SendVote); a failure reopens the vote at the
// next application, saying so.
void VotingScreen::OnVotingRequestComplete(bool success) {
    if (!success && sentGame_ == shownGame_) voteFailed_ = true;
}

}  // namespace qorvote
