#include "module/voting/VotingScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "module/common/Settings.h"
#include "engine/ui/UiTweens.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/common/PrefKeys.h"
#include "module/data/DataDispatcher.h"
#include "module/data/GameState.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"
#include "module/voting/VoteRequest.h"

namespace qorvote {

namespace {

constexpr const char* kMissingGame =
    "Current Game does not exists in the data feed!. Make sure current_game shared pref. is set currectly.";

// The remainder of the load zone's steps: truncated toward zero, a negative result wrapped to the end.
int StepIndex(int index, int step, int players) {
    const int r = (index + step) % players;
    return r < 0 ? players - 1 : r;
}

const std::string& MessageText(const appStrings& texts, VotingScreen::SnackBar message) {
    switch (message) {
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

void VotingScreen::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ShowScreen.Add(*this, [this] { OnShowScreen(); });
    VotingRequestComplete.Add(*this, [this](bool success) { OnVotingRequestComplete(success); });
    CarouselCards.clear();
    if (wheel)
        for (auto* child : wheel->children())
            if (auto* card = child->gameObject().GetComponent<PlayerCarouselCardView>()) CarouselCards.emplace_back(card);
    if (loadPlayerCarouselCardDataTrigger)
        loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Add(
            *this, [this](PlayerCarouselCardView& card) { OnLoadPlayerCarouselCardDataTrigger(card); });
    TargetDataModelReceived.Add(*this, [this](const TargetsDataModel& record) { OnTargetDataModelReceived(record); });
    UserHistoryModelReceived.Add(*this,
                                 [this](const UserHistory::UserHistoryModel& history) { OnUserHistoryModelReceived(history); });
    BindToScene();
}

// The marker, the configuration holder and the language manager may come later in the scene
// than this panel: what was not there at the first enable is bound on start.
void VotingScreen::Start() { BindToScene(); }

void VotingScreen::BindToScene() {
    if (!votedBound_)
        if (auto* marker = PlayerHighlightCard::Instance()) {
            votedBound_ = true;
            marker->Voted.Add(*this, [this](const std::string& responseID) { OnVoted(responseID); });
        }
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
                    ShowSnackBarMessage(MessageText(LanguageManager::Instance()->AppStrings, pendingMessage_));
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
    loadingCardDataFirstTime = true;
    currentIndex = kFrontCards - 1;
    backCurrentIndex = totalNumberOfPlayers < kFrontCards ? 0 : totalNumberOfPlayers - kFrontCards;
    if (auto* wheelCarousel = Carousel::Instance()) {
        wheelCarousel->Reset();
        wheelCarousel->AutoRotate();
    }
}

// --- Applying a record -------------------------------------------------------------------------

void VotingScreen::OnTargetDataModelReceived(const TargetsDataModel& record) {
    // The totals routine raises the latest record itself: no copy of it then.
    if (targetDataModel && &record == targetDataModel.get())
        Apply(targetDataModel);
    else
        Apply(std::make_shared<const TargetsDataModel>(record));
}

int VotingScreen::VotePercentage(int votes, int total) {
    if (total == 0) return 0;
    return static_cast<int>(std::floor(static_cast<float>(votes) / static_cast<float>(total) * 100.0f));
}

void VotingScreen::Apply(const std::shared_ptr<const TargetsDataModel>& record) {
    if (!record || targetName.empty()) return;
    const auto& games = record->targets;
    auto found = std::find_if(games.begin(), games.end(), [&](const targets& t) { return t.targetName == targetName; });
    if (found != games.end()) {
        currentTargetIndex = static_cast<int>(found - games.begin());
    } else if (currentTargetIndex == -1) {
        engine::LogError(kMissingGame);
        currentTargetIndex = 0;
    }
    // A record without games (or without the one found before) has nothing to show.
    if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(games.size())) return;
    const targets& game = games[currentTargetIndex];

    const int32_t now = NowSeconds();
    const double end = game.endTime / 1000;
    const bool voted = prefs::Get(prefs::GameVoted(gameID)) == 0;
    alreadyVoted = voted;
    if (now < end) pendingMessage_ = voted ? SnackBar::thankyouForVoting : SnackBar::votingInProgress;
    if (now > end) {
        alreadyVoted = true;
        pendingMessage_ = SnackBar::votingIsOver;
    }
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->SetAlreadyVoted(alreadyVoted);
        marker->VoteButtonSetActive(!alreadyVoted);
    }
    if (currentTargetIndex != previousTargetIndex) loadingCardDataFirstTime = true;
    if (!totalsPending_) StartRoutine(CacluateTotalVotes(record));

    // Fresh models at every application. A model of the same record that nothing but the list
    // holds (no card, no caller) cannot be told apart from a new one with the same values, so on
    // the frame-by-frame re-application it is kept and only its changing fields are set again;
    // which responses are valid is worked out once per record.
    if (listOf_ != record || listTarget_ != currentTargetIndex) {
        PlayerCardData.clear();
        validResponses_.clear();
        listVotes_ = 0;
        for (size_t i = 0; i < game.responses.size(); ++i) {
            const auto& player = game.responses[i].metaData;
            listVotes_ += game.responses[i].votes;
            if (!player.playerName.empty() && player.playerEnabled)
                validResponses_.push_back({static_cast<uint32_t>(i), game.responses[i].votes});
        }
        listOf_ = record;
        listTarget_ = currentTargetIndex;
    }
    badFields = static_cast<int>(game.responses.size() - validResponses_.size());
    if (weekNumber) weekNumber->SetText(game.targetName);
    targetDataModel = record;

    PlayerCardData.resize(validResponses_.size());
    for (size_t k = 0; k < validResponses_.size(); ++k) {
        const ValidResponse valid = validResponses_[k];
        PlayerCarouselCardModelPtr& model = PlayerCardData[k];
        if (!model || model.use_count() > 1) {
            const auto& r = game.responses[valid.index];
            model = std::make_shared<PlayerCarouselCardModel>();
            model->Name = r.metaData.playerName;
            model->Number = r.metaData.playerNumber;
            model->Position = r.metaData.playerPosition;
            model->HeadShotURL = r.metaData.playerImage;
            model->ResponseID = r.response;
        }
        model->CardIndex = 0;
        model->IsUserVote = false;
        model->alreadyVoted = alreadyVoted;
        char digits[16];
        const int score = totalVotesReady ? VotePercentage(valid.votes, totalVotes) : 0;
        model->VoteScore.assign(digits, std::to_chars(digits, digits + sizeof digits, score).ptr);
    }
    const int players = static_cast<int>(game.responses.size()) - badFields;
    totalNumberOfPlayers = players;
    if (badFields >= players) engine::Log("Too many bad fields!");

    if (loadingCardDataFirstTime && players == 0) return;  // the cards keep what they showed
    AssignCards(players);
    loadingCardDataFirstTime = false;
    previousTargetIndex = currentTargetIndex;
}

void VotingScreen::AssignCards(int players) {
    const int cards = static_cast<int>(CarouselCards.size());
    if (loadingCardDataFirstTime) {
        for (int i = 0; i < cards; ++i) {
            if (!CarouselCards[i]) continue;
            // With 11 players the last card repeats player 4 rather than showing player 10 twice
            // beside player 5.
            const int b = (i == 11 && players == 11) ? 15 : (i < kFrontCards ? i : i + players - 12);
            const int at = ((b % players) + players) % players;
            CarouselCards[i]->SetDataModel.Raise(PlayerCardData[at]);
            backCurrentIndex = players - kFrontCards;
        }
        return;
    }
    // Each card follows its player by name (the last of that name); a player who left the list
    // leaves the card as it was. The same record gives the same list, so its names are indexed
    // once per record rather than once per frame.
    if (namesOf_ != targetDataModel || namesTarget_ != currentTargetIndex) {
        lastOfName_.clear();
        for (size_t i = 0; i < PlayerCardData.size(); ++i) lastOfName_[PlayerCardData[i]->Name] = i;
        namesOf_ = targetDataModel;
        namesTarget_ = currentTargetIndex;
    }
    for (auto& card : CarouselCards) {
        if (!card || !card->CurrentDataModel) continue;
        if (auto it = lastOfName_.find(card->CurrentDataModel->Name); it != lastOfName_.end())
            card->SetDataModel.Raise(PlayerCardData[it->second]);
    }
}

engine::Routine VotingScreen::CacluateTotalVotes(std::shared_ptr<const TargetsDataModel> record) {
    totalsPending_ = true;
    co_await engine::NextFrame{};
    if (currentTargetIndex >= 0 && currentTargetIndex < static_cast<int>(record->targets.size())) {
        int64_t sum = 0;
        if (record == listOf_ && currentTargetIndex == listTarget_)
            sum = listVotes_;  // summed when the list was made
        else
            for (const auto& r : record->targets[currentTargetIndex].responses) sum += r.votes;
        // Counts past the integer range saturate rather than wrap.
        totalVotes = static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
        totalVotesReady = true;
    }
    totalsPending_ = false;
    if (targetDataModel) TargetDataModelReceived.Raise(*targetDataModel);
}

// --- The load zone and the history -------------------------------------------------------------

void VotingScreen::OnLoadPlayerCarouselCardDataTrigger(PlayerCarouselCardView& card) {
    if (!targetDataModel || currentTargetIndex < 0 ||
        currentTargetIndex >= static_cast<int>(targetDataModel->targets.size()))
        return;
    const int players = static_cast<int>(targetDataModel->targets[currentTargetIndex].responses.size()) - badFields;
    if (players <= 0 || players != static_cast<int>(PlayerCardData.size())) return;
    PlayerCarouselCardModelPtr model;
    if (Carousel::Instance() && Carousel::Instance()->SpinningClockwise) {
        currentIndex = StepIndex(currentIndex, -1, players);
        backCurrentIndex = StepIndex(backCurrentIndex, -1, players);
        model = PlayerCardData[backCurrentIndex];
        model->CardIndex = backCurrentIndex;
    } else {
        currentIndex = StepIndex(currentIndex, 1, players);
        backCurrentIndex = StepIndex(backCurrentIndex, 1, players);
        model = PlayerCardData[currentIndex];
        model->CardIndex = currentIndex;
    }
    card.SetDataModel.Raise(model);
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
            break;
        }
}

// --- Voting ------------------------------------------------------------------------------------

void VotingScreen::ShowSnackBarMessage(const std::string& message) {
    if (snackBarText) snackBarText->SetText(message);
    if (snackbarCG) engine::tween::Fade(*snackbarCG, 1, kSnackBarSeconds);
}

void VotingScreen::HideSnackBarMessage() {
    if (snackbarCG) engine::tween::Fade(*snackbarCG, 0, kSnackBarSeconds);
}

void VotingScreen::OnVoted(const std::string& responseID) {
    PostDataToServer(responseID, targetName, VotingRequestComplete);
    pendingMessage_ = SnackBar::thankyouForVoting;
}

std::string VotingScreen::GetSHA512_Managed(std::string_view text) { return qorvote::GetSHA512_Managed(text); }

void VotingScreen::PostDataToServer(const std::string& votedResponse, const std::string& target,
                                    engine::Event<bool>& onFinished) {
    Vote vote;
    if (const auto* dispatcher = DataDispatcher::Instance()) {
        vote.userName = dispatcher->Username;
        vote.userEmail = dispatcher->Email;
        vote.sessionId = dispatcher->OrbiID;
    }
    vote.valid = prefs::Get(prefs::ShareDataForVote) == 1;
    alreadyVoted = true;
    if (auto* marker = PlayerHighlightCard::Instance()) marker->SetAlreadyVoted(true);
    if (vote.userName.empty() || vote.userEmail.empty()) vote.userName = vote.userEmail = vote.sessionId;
    vote.input = votedResponse;
    vote.targetName = target;

    const std::string body = VoteRequest::Body(vote);
    const RequestStamp stamp = VoteRequest::Sign(vote, qorvote::Settings::Current().voteSigningKey);
    prefs::Set(prefs::StringKey{prefs::VoteKeyName(target), ""}, votedResponse);
    engine::Log("Setting " + target + " to " + votedResponse);
    const auto* config = Config::Instance();
    std::string url = (config ? config->Model().motm.endpoints.userScoreData : std::string()) + "?ts=" + stamp.ts +
                      "&sign=" + stamp.sign;
    engine::Log(url);
    VoteRequest::Send(*this, std::move(url), body, [&onFinished](bool ok) { onFinished.Raise(ok); });
}

void VotingScreen::OnVotingRequestComplete(bool success) {
    engine::Log(success ? "True" : "False");
    if (!success) return;
    prefs::Set(prefs::GameVoted(gameID), 0);
    engine::Log("Request Complete");
}

}  // namespace qorvote
