#include "module/voting/WheelVotingScreen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/UiTweens.h"
#include "module/common/PrefKeys.h"
#include "module/data/DataDispatcher.h"
#include "module/data/RequestSignature.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerHighlightCard.h"

namespace qorvote {

void WheelVotingScreen::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ShowScreen.Add(*this, [this] { OnShowScreen(); });
    VotingRequestComplete.Add(*this, [this](bool success) { OnVotingRequestComplete(success); });
    CarouselCards.clear();
    if (wheel)
        for (auto* child : wheel->children())
            if (auto* card = child->gameObject().GetComponent<PlayerCarouselCardView>()) CarouselCards.emplace_back(card);
    BindMarker();
    if (loadPlayerCarouselCardDataTrigger)
        loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Add(
            *this, [this](PlayerCarouselCardView& card) { OnLoadPlayerCarouselCardDataTrigger(card); });
    TargetDataModelReceived.Add(*this, [this](const TargetsDataModel& record) { OnTargetDataModelReceived(record); });
    OnFirstEnable();
}

void WheelVotingScreen::BindMarker() {
    if (markerBound_) return;
    if (auto* marker = PlayerHighlightCard::Instance()) {
        markerBound_ = true;
        marker->Voted.Add(*this, [this](const std::string& responseID) { OnVoted(responseID); });
    }
}

void WheelVotingScreen::OnTargetDataModelReceived(const TargetsDataModel& record) {
    // Raised again with the record it holds: no copy of it then.
    if (targetDataModel && &record == targetDataModel.get())
        Apply(targetDataModel);
    else
        Apply(std::make_shared<const TargetsDataModel>(record));
}

const targets* WheelVotingScreen::CurrentGame(const TargetsDataModel& record) const {
    if (currentTargetIndex < 0 || currentTargetIndex >= static_cast<int>(record.targets.size())) return nullptr;
    return &record.targets[currentTargetIndex];
}

int WheelVotingScreen::VotePercentage(int votes, int total) {
    if (total == 0) return 0;
    return static_cast<int>(std::floor(static_cast<float>(votes) / static_cast<float>(total) * 100.0f));
}

std::string WheelVotingScreen::GetSHA512_Managed(std::string_view text) { return qorvote::GetSHA512_Managed(text); }

void WheelVotingScreen::BuildModels(const std::shared_ptr<const TargetsDataModel>& record, const targets& game,
                                    bool enabledOnly) {
    // Fresh models at every application. A model of the same record that nothing but the list
    // holds (no card, no caller) cannot be told apart from a new one with the same values, so on
    // the frame-by-frame re-application it is kept and only its changing fields are set again;
    // which responses count is worked out once per record.
    if (listOf_ != record || listTarget_ != currentTargetIndex || listEnabledOnly_ != enabledOnly) {
        PlayerCardData.clear();
        validResponses_.clear();
        listVotes_ = 0;
        for (size_t i = 0; i < game.responses.size(); ++i) {
            const auto& r = game.responses[i];
            listVotes_ += r.votes;
            if (!r.metaData.playerName.empty() && (!enabledOnly || r.metaData.playerEnabled))
                validResponses_.push_back({static_cast<uint32_t>(i), r.votes});
        }
        listOf_ = record;
        listTarget_ = currentTargetIndex;
        listEnabledOnly_ = enabledOnly;
        ++listGeneration_;
    }
    badFields = static_cast<int>(game.responses.size() - validResponses_.size());
    // The percentages are the same as last time unless the totals changed: only fresh models need
    // theirs written then, which keeps the re-application from formatting every player's score.
    const bool sameScores = scoresGeneration_ == listGeneration_ && scoresReady_ == totalVotesReady &&
                            (!totalVotesReady || scoresTotal_ == totalVotes);
    scoresGeneration_ = listGeneration_;
    scoresReady_ = totalVotesReady;
    scoresTotal_ = totalVotes;
    // Nothing that a model shows changed and no model was touched: only those handed to a card
    // since the last application can be held elsewhere, so only they can need making afresh.
    const bool quiet = sameScores && !modelsTouched_ && modelsVoted_ == alreadyVoted &&
                       PlayerCardData.size() == validResponses_.size();
    modelsTouched_ = false;
    modelsVoted_ = alreadyVoted;
    auto refresh = [&](size_t k) {
        const ValidResponse valid = validResponses_[k];
        PlayerCarouselCardModelPtr& model = PlayerCardData[k];
        bool fresh = false;
        if (!model || model.use_count() > 1) {
            fresh = true;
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
        if (sameScores && !fresh) return;
        char digits[16];
        const int score = totalVotesReady ? VotePercentage(valid.votes, totalVotes) : 0;
        model->VoteScore.assign(digits, std::to_chars(digits, digits + sizeof digits, score).ptr);
    };
    if (quiet) {
        for (const uint32_t k : handedOut_)
            if (k < PlayerCardData.size()) refresh(k);
    } else {
        PlayerCardData.resize(validResponses_.size());
        for (size_t k = 0; k < validResponses_.size(); ++k) refresh(k);
    }
    handedOut_.clear();
}

void WheelVotingScreen::HandOut(PlayerCarouselCardView& card, size_t index) {
    handedOut_.push_back(static_cast<uint32_t>(index));
    card.SetDataModel.Raise(PlayerCardData[index]);
}

void WheelVotingScreen::AssignCards(int players) {
    const int cards = static_cast<int>(CarouselCards.size());
    if (loadingCardDataFirstTime) {
        std::vector<const engine::Transform*> places;
        for (const auto& card : CarouselCards) places.push_back(card ? &card->transform() : nullptr);
        LoadPlayerCarouselCardDataTrigger* zone = loadPlayerCarouselCardDataTrigger.get();
        if (wheel)
            window_.Deal(*wheel, places, zone ? &zone->transform() : nullptr,
                         [&](size_t i) { return zone && CarouselCards[i] && zone->Holds(*CarouselCards[i]); },
                         zone && zone->spinningState);
        else
            window_.DealInOrder(places.size());
        for (int i = 0; i < cards; ++i)
            if (CarouselCards[i]) HandOut(*CarouselCards[i], window_.Entry(i, players));
        return;
    }
    // Each card follows its player by name (the last of that name); a player who left the list
    // leaves the card as it was. The same list gives the same names: indexed once per list.
    if (namesGeneration_ != listGeneration_) {
        lastOfName_.clear();
        for (size_t i = 0; i < PlayerCardData.size(); ++i) lastOfName_[PlayerCardData[i]->Name] = i;
        namesGeneration_ = listGeneration_;
    }
    for (auto& card : CarouselCards) {
        if (!card || !card->CurrentDataModel) continue;
        if (auto it = lastOfName_.find(card->CurrentDataModel->Name); it != lastOfName_.end())
            HandOut(*card, it->second);
    }
}

int WheelVotingScreen::LoadCard(PlayerCarouselCardView& card, int players) {
    if (players <= 0 || players != static_cast<int>(PlayerCardData.size()) || !window_.Dealt()) return -1;
    const auto at = std::find_if(CarouselCards.begin(), CarouselCards.end(),
                                 [&](const engine::Ref<PlayerCarouselCardView>& c) { return c.get() == &card; });
    if (at == CarouselCards.end()) return -1;
    const bool clockwise = Carousel::Instance() && Carousel::Instance()->SpinningClockwise;
    const int index = window_.Load(static_cast<size_t>(at - CarouselCards.begin()), clockwise, players);
    PlayerCardData[index]->CardIndex = index;
    HandOut(card, size_t(index));
    return index;
}

std::optional<int> WheelVotingScreen::SumVotes(const TargetsDataModel& record) const {
    const targets* game = CurrentGame(record);
    if (!game) return std::nullopt;
    int64_t sum = 0;
    if (&record == listOf_.get() && currentTargetIndex == listTarget_)
        sum = listVotes_;  // summed when the list was made
    else
        for (const auto& r : game->responses) sum += r.votes;
    // Counts past the integer range saturate rather than wrap.
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void WheelVotingScreen::SendVote(const std::string& gameKey, std::string url, const Vote& vote,
                                 std::function<void(bool)> keep, engine::Event<bool>& onFinished) {
    VoteRequest::Send(*this, gameKey, std::move(url), VoteRequest::Body(vote),
                      [key = gameKey, keep = std::move(keep)](bool ok) {
                          keep(ok);
                          if (!ok) return;
                          prefs::Set(prefs::GameVoted(key), 0);
                          engine::Log("Request Complete");
                      },
                      [&onFinished](bool ok) { onFinished.Raise(ok); });
}

Vote WheelVotingScreen::VoteOf(const std::string& responseID, const std::string& target) const {
    Vote vote;
    if (const auto* dispatcher = DataDispatcher::Instance()) {
        vote.userName = dispatcher->Username;
        vote.userEmail = dispatcher->Email;
        vote.sessionId = dispatcher->OrbiID;
    }
    vote.input = responseID;
    vote.targetName = target;
    vote.valid = prefs::Get(prefs::ShareDataForVote) == 1;
    return vote;
}

void WheelVotingScreen::FadeSnackBar(float alpha) {
    if (snackbarCG) engine::tween::Fade(*snackbarCG, alpha, kSnackBarSeconds);
}

void WheelVotingScreen::HideSnackBarMessage() { FadeSnackBar(0); }

void WheelVotingScreen::CloseVoteUntilApplied() {
    if (auto* marker = PlayerHighlightCard::Instance()) marker->SetAlreadyVoted(true);
}

}  // namespace qorvote
