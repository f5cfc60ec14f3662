#include "module/results/AllResultScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/data/GameState.h"
#include "module/results/MatchCardDataTrigger.h"
#include "module/results/MatchCardRules.h"
#include "module/results/MatchCardView.h"
#include "module/results/MultipleWinnerView.h"
#include "module/wheel/AllResultCarousel.h"

namespace qorvote {

void AllResultScreen::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    CarouselCards.clear();
    if (wheel) {
        for (auto* child : wheel->children()) {
            auto* card = child->gameObject().GetComponent<MatchCardView>();
            if (!card) continue;
            CarouselCards.push_back(card);
            card->CardClick.Add(*this, [this](const std::string& t) { OnCardClick(t); });
            card->MultipleWinnersPopUp.Add(*this, [this](const MultipleWinnersModel& m) { OnMultipleWinnersPopUp(m); });
        }
    }
    if (loadMatchCardDataTrigger)
        loadMatchCardDataTrigger->LoadDataTrigger.Add(*this, [this](MatchCardView& c) { OnMatchCardDataTrigger(c); });
    TargetDataModelReceived.Add(*this, [this](const TargetsDataModel& m) { OnTargetDataModelReceived(m); });
    BindToDispatcher();
}

void AllResultScreen::Start() {
    // A dispatcher placed after the screen in its scene exists by now.
    BindToDispatcher();
}

void AllResultScreen::BindToDispatcher() {
    auto* dispatcher = DataDispatcher::Instance();
    if (dispatcher && !dispatcherBound_) {
        dispatcherBound_ = true;
        dispatcher->UserHistoryModelReceived.Add(
            *this, [this](const ::qorvote::UserHistory::UserHistoryModel& h) { OnUserHistoryReceived(h); });
    }
    // The history is asked for once the server's own feed has come (a stored feed replayed at
    // start does not count), so its answer meets the games the server has now.
    auto* fetcher = DataFetcher::Instance();
    if (fetcher && !fetcherBound_) {
        fetcherBound_ = true;
        fetcher->MessageReceived.Add(*this, [this](const std::string&) { AskForHistoryOnce(); });
    }
}

void AllResultScreen::OnTargetDataModelReceived(const TargetsDataModel& model) {
    MatchCardData.clear();
    targetDataModel = model;
    const int32_t now = NowSeconds();
    for (const auto& game : model.targets) {
        MatchCardModel card = MatchCardRules::ModelOf(game, now, UserHistory);
        if (card.isLiveGame) {
            LiveGameFound.Raise(game.targetName);
            isAtleastOneGameLive = true;
        }
        if (!card.isFutureGame) MatchCardData.push_back(std::move(card));
    }
    totalMatchCardValidToShow = static_cast<int>(MatchCardData.size());
    if (totalMatchCardValidToShow > 6)
        EndlessLayout();
    else
        FixedLayout();
}

void AllResultScreen::AskForHistoryOnce() {
    // Nothing else asks for the user's history, and the cards need it for the answers the server
    // holds (a vote cast on another device, or one this device lost): once per opening.
    if (historyAsked_) return;
    historyAsked_ = true;
    if (auto* fetcher = DataFetcher::Instance()) fetcher->GetUserHistory();
}

void AllResultScreen::EndlessLayout() {
    const int n = totalMatchCardValidToShow;
    // A new deal when the games changed: the order around the wheel is theirs.
    if (loadingCardDataFirstTime || !DealtForTheseGames()) {
        DealWindow();
        for (size_t i = 0; i < CarouselCards.size(); ++i) {
            MatchCardView* card = CarouselCards[i].get();
            if (card && !card->SetDataModel.Empty()) card->SetDataModel.Raise(MatchCardData[window_.Entry(i, n)]);
        }
    } else {
        for (const auto& card : CarouselCards) {
            if (!card || !card->CurrentDataModel) continue;
            const std::string shown = card->CurrentDataModel->TargetName;
            for (const auto& m : MatchCardData)
                if (m.TargetName == shown) card->SetDataModel.Raise(m);
        }
    }
    loadingCardDataFirstTime = false;
}

void AllResultScreen::FixedLayout() {
    auto* carousel = AllResultCarousel::Instance();
    if (carousel) carousel->IsFixedRotation = true;
    for (const auto& card : CarouselCards)
        if (card) card->gameObject().SetActive(false);
    const auto layout = MatchCardRules::FixedLayoutFor(totalMatchCardValidToShow);
    for (const auto& [position, index] : layout.cards)
        if (position < static_cast<int>(CarouselCards.size()) && CarouselCards[position])
            CarouselCards[position]->gameObject().SetActive(true);
    if (carousel) {
        carousel->IsFixedRotation = layout.locked;
        if (layout.angle) carousel->RotateCarouselToAngle(*layout.angle);
    }
    // A wheel that turns deals its games in order around it, as the endless one does; a locked one
    // shows the table's cards.
    if (!layout.locked)
        DealWindow();
    else
        dealtGames_.clear();
    for (const auto& [position, index] : layout.cards) {
        if (position >= static_cast<int>(CarouselCards.size()) || !CarouselCards[position]) continue;
        const int shown = layout.locked ? index : window_.Entry(position, totalMatchCardValidToShow);
        CarouselCards[position]->SetDataModel.Raise(MatchCardData[shown]);
    }
}

void AllResultScreen::DealWindow() {
    std::vector<const engine::Transform*> cards;
    for (const auto& card : CarouselCards) cards.push_back(card ? &card->transform() : nullptr);
    MatchCardDataTrigger* zone = loadMatchCardDataTrigger.get();
    if (wheel)
        window_.Deal(*wheel, cards, zone ? &zone->transform() : nullptr,
                     [&](size_t i) { return zone && CarouselCards[i] && zone->Holds(*CarouselCards[i]); },
                     zone && zone->spinningState);
    else
        window_.DealInOrder(cards.size());
    dealtGames_.clear();
    for (const auto& m : MatchCardData) dealtGames_.push_back(m.TargetName);
    currentIndex = window_.Front(totalMatchCardValidToShow);
    backCurrentIndex = window_.Back(totalMatchCardValidToShow);
}

bool AllResultScreen::DealtForTheseGames() const {
    if (dealtGames_.size() != MatchCardData.size()) return false;
    for (size_t i = 0; i < MatchCardData.size(); ++i)
        if (dealtGames_[i] != MatchCardData[i].TargetName) return false;
    return true;
}

void AllResultScreen::OnUserHistoryReceived(const ::qorvote::UserHistory::UserHistoryModel& history) {
    if (!targetDataModel) return;
    for (const auto& entry : history.scores)
        for (const auto& game : targetDataModel->targets) {
            if (game.targetName != entry.targetName) continue;
            for (const auto& r : game.responses)
                if (r.response == entry.input && !UserHistory.count(game.targetName))
                    UserHistory[game.targetName] = r.metaData.playerName;
        }
    const TargetsDataModel again = *targetDataModel;
    OnTargetDataModelReceived(again);
}

void AllResultScreen::OnCardClick(const std::string& targetName) {
    engine::Log("On Card Click: " + targetName);
    CardClick.Raise(targetName);
}

void AllResultScreen::OnMultipleWinnersPopUp(const MultipleWinnersModel& model) {
    if (multipleWinnerView) multipleWinnerView->SetDataModel.Raise(model);
}

void AllResultScreen::OnMatchCardDataTrigger(MatchCardView& card) {
    const int n = totalMatchCardValidToShow;
    if (n == 0 || !DealtForTheseGames()) return;  // nothing dealt for these games: a locked wheel
    const auto at = std::find_if(CarouselCards.begin(), CarouselCards.end(),
                                 [&](const engine::Ref<MatchCardView>& c) { return c.get() == &card; });
    if (at == CarouselCards.end()) return;
    auto* carousel = AllResultCarousel::Instance();
    const int index = window_.Load(static_cast<size_t>(at - CarouselCards.begin()), carousel && carousel->SpinningClockwise, n);
    currentIndex = window_.Front(n);
    backCurrentIndex = window_.Back(n);
    MatchCardData[index].CardIndex = index;
    card.SetDataModel.Raise(MatchCardData[index]);
}

}  // namespace qorvote
