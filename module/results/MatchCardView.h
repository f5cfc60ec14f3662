#pragma once
// One card of the results wheel: the two team logos with "vs" or "at" between them, the game's
// title, the winner's picture (or the tied-winners picture and marker) and either the user's
// answer or the vote-now control.
//
// - Raising SetDataModel applies a model; the card re-applies its current model every second
//   (from one second after its first enable), so pictures that reach the shared image cache later
//   show within a second.
// - One handler on LanguageStringsReady writes the vote-now label, the connector word and the
//   answer text in the current language.
// - The scene binds OnClickVoteNow to the vote-now control, OnClickMultipleWinners to the winner
//   picture and OnClickCard to the card itself; a tap on a finished game the user predicted asks
//   the server for its prize (RepeatedUserPrizeCall), again every configured interval until the
//   answer comes (a prize, or "{}" for none), the prize popup closes, or the card is given
//   another game: a card never asks for a game it no longer shows.
// - The club's own code (the setting club_code) decides the logo order: its home games read
//   "home vs away", the others "away at home" with the club's away logo on the left.
//
//   card.SetDataModel.Raise(model);
//   card.CardClick.Add(*this, [this](const std::string& target) { OnCardClick(target); });
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "module/results/MatchCardModel.h"
#include "module/results/MultipleWinnersModel.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace qorvote {

class MatchCardView : public engine::Behaviour {
public:
    engine::Event<const MatchCardModel&> SetDataModel;
    engine::Event<const std::string&> CardClick;
    engine::Event<const MultipleWinnersModel&> MultipleWinnersPopUp;

    engine::Ref<engine::RawImage> homeTeam, awayTeam;
    engine::Ref<engine::Text> atOrVs;
    engine::Ref<engine::Text> gameNumber;
    engine::Ref<engine::Text> yourAnswer;
    engine::Ref<engine::RawImage> winner;      // carries a button
    engine::Ref<engine::Text> winnerText;
    engine::Ref<engine::GameObject> VoteNow;   // a button and a label; its first child is what shows
    engine::Ref<engine::GameObject> MultipleWinner;
    engine::SpritePtr nonWinnerBg;

    std::optional<MatchCardModel> CurrentDataModel;
    std::string multipleWinnersIcon;  // empty: the content host's default picture

    void OnEnable() override;
    void Start() override;

    void OnSetDataModel(const MatchCardModel& model);
    void UpdateView();
    void OnClickVoteNow();
    void OnClickMultipleWinners();
    void OnClickCard();
    void RepeatedUserPrizeCall();
    void DelayedStart();

    // The tied-winners picture this card looks up in the shared image cache.
    std::string MultipleWinnersIconUrl() const;

private:
    enum class Connector { None, Vs, At };
    void SubscribeToLanguage();
    void SubscribeToConfig();
    void SubscribeToFetcher();
    void StopAskingForPrize();
    void ApplyLogos(const MatchCardModel& model);
    void ApplyState(const MatchCardModel& model);
    void ApplyWinners(const MatchCardModel& model);
    void RefreshTexts();
    std::string AnswerText() const;
    bool HasAnswerText() const;

    bool enabledOnce_ = false;
    bool languageBound_ = false;
    bool configBound_ = false;
    bool fetcherBound_ = false;
    std::string prizeTarget_;  // the game whose prize this card is asking for; empty: none
    Connector connector_ = Connector::None;
};

}  // namespace qorvote
