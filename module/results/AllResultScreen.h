#pragma once
// The match vote's list of started games, the first screen the canvas controller shows: finished
// games with their winner and the user's answer, live games with a vote-now control, on the
// twelve cards of the results wheel.
//
// - Raising TargetDataModelReceived applies a feed: every game that has started becomes a card
//   model, in feed order (future games are left out). Each live game is announced through
//   LiveGameFound (which the canvas controller passes on as its own), and isAtleastOneGameLive,
//   once set, stays set.
// - Six games or fewer: a fixed layout (MatchCardRules::FixedLayoutFor), the wheel locked for three
//   or fewer. More: the wheel is endless. A wheel that turns shows the games in order around it
//   (EndlessWheel): the first game at the front, the next ones above it, the last ones below; the
//   load zone deals each card that passes it the game it brings to the front, so turning either
//   way every game comes once, in order. Later applications of the same games keep each card on its
//   game; other games, or the same in another order, are dealt again. The first endless layout leaves
//   the wheel's lock and angle as they were.
// - The server history gives the user's answers; the first answer stored for a game stays. The
//   screen asks the data service for that history once per opening, when the server's feed has
//   come (not the stored one replayed at start).
// - A card's vote-now control raises CardClick with its game; its tied-winners control opens the
//   popup.
//
//   controller.allresultScreen->TargetDataModelReceived.Raise(feed);
//   if (screen.isAtleastOneGameLive) ...
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "module/common/EndlessWheel.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/results/MatchCardModel.h"
#include "module/results/MultipleWinnersModel.h"
#include "module/screen/GameScreen.h"

namespace qorvote {

class MatchCardDataTrigger;
class MatchCardView;
class MultipleWinnerView;

class AllResultScreen : public GameScreen {
public:
    engine::Ref<engine::RectTransform> wheel;
    engine::Ref<MatchCardDataTrigger> loadMatchCardDataTrigger;
    engine::Ref<MultipleWinnerView> multipleWinnerView;
    std::vector<MatchCardModel> MatchCardData;
    std::vector<engine::Ref<MatchCardView>> CarouselCards;
    engine::Event<const std::string&> CardClick;
    engine::Event<const std::string&> LiveGameFound;
    engine::Event<const TargetsDataModel&> TargetDataModelReceived;
    bool loadingCardDataFirstTime = true;
    int currentIndex = 0;
    int backCurrentIndex = 0;
    std::optional<TargetsDataModel> targetDataModel;
    int totalMatchCardValidToShow = 0;
    bool isAtleastOneGameLive = false;
    std::map<std::string, std::string> UserHistory;  // target name -> player the user chose

    void OnEnable() override;
    void Start() override;

    void OnTargetDataModelReceived(const TargetsDataModel& model);
    void OnUserHistoryReceived(const ::qorvote::UserHistory::UserHistoryModel& history);
    void OnCardClick(const std::string& targetName);
    void OnMultipleWinnersPopUp(const MultipleWinnersModel& model);
    void OnMatchCardDataTrigger(MatchCardView& card);

private:
    void BindToDispatcher();
    void AskForHistoryOnce();
    void EndlessLayout();
    void FixedLayout();
    // Deals the cards their place in the order of the games (EndlessWheel), with the window's ends.
    void DealWindow();
    bool DealtForTheseGames() const;

    bool enabledOnce_ = false;
    bool dispatcherBound_ = false;
    bool fetcherBound_ = false;
    bool historyAsked_ = false;
    EndlessWheel window_;
    std::vector<std::string> dealtGames_;  // the games, in order, the cards were dealt for
};

}  // namespace qorvote
