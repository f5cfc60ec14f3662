/*
 * Turns a results model into what one card of the wheel displays, and turns taps on the card into
 * events or prize requests. A model raised on SetDataModel is stored in CurrentDataModel and then
 * applied in order: logos, state, winners. A timer raises the stored model again each second, so
 * every one of these steps has to give the same result when repeated. A language change rewrites
 * texts from that stored model and from connector_, which the logo step leaves behind.
 * prizeTarget_ holds the game whose prize is awaited: a tap sets it, and the server's answer, a
 * change of game or the closing prize popup clears it.
 */
#include "module/results/MatchCardView.h"

#include "engine/core/Log.h"
#include "module/common/Addresses.h"
#include "module/common/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/results/PrizePopupView.h"

namespace qorvote {

namespace {


// Only looks in the shared map and starts no download. An address that is not there yet gives
// null, and the one-second timer is what makes the card look again.
engine::TexturePtr Cached(const std::string& url) {
    const auto& cache = DataDispatcher::UltimateHeadshotLookup;
    auto it = cache.find(url);
    return it == cache.end() ? nullptr : it->second;
}

// Null until a language manager exists, so each caller needs a fallback for the missing texts.
const appStrings* Texts() {
    auto* language = LanguageManager::Instance();
    return language ? &language->AppStrings : nullptr;
}

engine::Button* ButtonOf(const engine::Component* c) { return c ? c->GetComponent<engine::Button>() : nullptr; }
engine::Button* ButtonOf(const engine::GameObject* go) { return go ? go->GetComponent<engine::Button>() : nullptr; }

// Accepts null so that the result of ButtonOf can be passed straight in, whether or not the scene
// gave the object a button.
void SetInteractable(engine::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}

// Not interactable, and no sprite change to say so.
void SetStill(engine::Button* button) {
    if (!button) return;
    button->SetInteractable(false);
    button->transition = engine::Button::Transition::None;
}

void SetShown(const engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

}  // namespace

void MatchCardView::OnEnable() {
    // Being enabled again must not add the handlers a second time or start a second pair of
    // timers.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    SetDataModel.Add(*this, [this](const MatchCardModel& m) { OnSetDataModel(m); });
    SubscribeToLanguage();
    SubscribeToConfig();
    SubscribeToFetcher();
    Invoke("DelayedStart", 1.0, [this] { DelayedStart(); });
    InvokeRepeating("UpdateView", 1.0, 1.0, [this] { UpdateView(); });
}

void MatchCardView::Start() {
    // The language manager, the holder and the fetcher may come after the cards in their scene.
    SubscribeToLanguage();
    SubscribeToConfig();
    SubscribeToFetcher();
}

// The flag is set only once the manager has been found. A try from OnEnable that comes too early
// therefore leaves the work to Start, and a try that succeeded makes the second one do nothing.
// The other two Subscribe methods work the same way.
void MatchCardView::SubscribeToLanguage() {
    if (languageBound_) return;
    auto* language = LanguageManager::Instance();
    if (!language) return;
    languageBound_ = true;
    language->LanguageStringsReady.Add(*this, [this] { RefreshTexts(); });
}

void MatchCardView::SubscribeToConfig() {
    if (configBound_) return;
    auto* config = Config::Instance();
    if (!config) return;
    configBound_ = true;
    // The data service caches the tied-winners picture under the configuration's address: take
    // that one, so the picture shows.
    auto takeIcon = [this] {
        const std::string& url = Config::Instance()->Model().motm.multipleWinners;
        // An empty address keeps the earlier value; if there was none, MultipleWinnersIconUrl
        // falls back to the default picture.
        if (!url.empty()) multipleWinnersIcon = url;
    };
    // A configuration that is already loaded may have been announced before this card subscribed,
    // so it is read now. The subscription below covers those that come later.
    if (config->ConfigModel) takeIcon();
    config->ConfigReady.Add(*this, takeIcon);
}

void MatchCardView::SubscribeToFetcher() {
    if (fetcherBound_) return;
    auto* fetcher = DataFetcher::Instance();
    if (!fetcher) return;
    fetcherBound_ = true;
    // The server's answer for the game asked about (a prize, or "{}" for none) ends the asking; a
    // failed request brings no answer, so the card asks again at the next interval.
    fetcher->UserPrizeAnswered.Add(*this, [this](const std::string& target) {
        // The fetcher is shared by the cards, so this also runs for answers about other cards'
        // games. Only the awaited target may end this card's asking.
        if (!prizeTarget_.empty() && target == prizeTarget_) StopAskingForPrize();
    });
}

void MatchCardView::StopAskingForPrize() {
    prizeTarget_.clear();
    CancelInvoke("RepeatedUserPrizeCall");
}

std::string MatchCardView::MultipleWinnersIconUrl() const {
    if (!multipleWinnersIcon.empty()) return multipleWinnersIcon;
    return Addresses::Url(Addresses::MultipleWinnersIcon);
}

// Runs for a new model and for every repeat by the timer. The answer is hidden first because
// ApplyState shows it again only for a finished or already voted game; without this, a reused card
// would keep the previous game's answer.
void MatchCardView::OnSetDataModel(const MatchCardModel& model) {
    if (auto* background = GetComponent<engine::Image>()) background->sprite = nonWinnerBg;
    SetShown(yourAnswer.get(), false);
    if (yourAnswer) yourAnswer->fontStyle = engine::Text::FontStyle::Normal;
    // A card given another game no longer asks for the prize of the one it showed.
    if (!prizeTarget_.empty() && model.TargetName != prizeTarget_) StopAskingForPrize();
    // Has to be stored before the Apply steps: AnswerText, which ApplyState calls, reads
    // CurrentDataModel and not the argument.
    CurrentDataModel = model;

    ApplyLogos(model);
    if (gameNumber) {
        gameNumber->SetText(model.Title);
        SetShown(gameNumber.get(), true);
    }
    ApplyState(model);
    // Comes after ApplyState and so has the last word on these buttons. For a finished game it
    // turns the winner picture's button back on after SetStill, which lets a tap there reach
    // OnClickMultipleWinners.
    if (!model.isFutureGame) {
        SetInteractable(ButtonOf(winner.get()), true);
        SetInteractable(ButtonOf(VoteNow.get()), true);
    }
    ApplyWinners(model);
}

void MatchCardView::ApplyLogos(const MatchCardModel& model) {
    auto home = Cached(model.HomeTeamURL);
    auto away = Cached(model.AwayTeamURL);
    if (!home && !away) return;  // nothing to show yet: the card keeps what it had
    // homeTeam is the slot for the club's own logo, not for the game's home side. With club code
    // "AAA", a game at home to BBB puts the home logo in homeTeam and reads "vs"; a game where BBB
    // is at home puts the away logo there, which is AAA's, and reads "at".
    const bool ownHomeGame = model.homeTeam == Settings::Current().clubCode;
    if (homeTeam) homeTeam->texture = ownHomeGame ? home : away;
    if (awayTeam) awayTeam->texture = ownHomeGame ? away : home;
    // Remembered so that RefreshTexts can rewrite the word in a new language without working out
    // the sides again.
    connector_ = ownHomeGame ? Connector::Vs : Connector::At;
    if (const auto* texts = Texts(); texts && atOrVs)
        atOrVs->SetText(connector_ == Connector::Vs ? texts->vs : texts->at);
}

// The order of the tests matters: a finished game is handled first, whatever its live flags say,
// and a live game then splits on whether the user has voted.
void MatchCardView::ApplyState(const MatchCardModel& model) {
    if (model.isVotingDone) {
        // A card reused from a live game offers no vote for a finished one.
        if (VoteNow) VoteNow->SetActive(false);
        SetStill(ButtonOf(winner.get()));
        SetShown(winner.get(), true);
        if (yourAnswer) yourAnswer->SetText(AnswerText());
        SetShown(yourAnswer.get(), true);
    } else if (model.isLiveGame && !model.IsLiveButVoted) {
        SetShown(winner.get(), false);
        if (VoteNow) {
            VoteNow->SetActive(true);
            if (VoteNow->transform().childCount() > 0) VoteNow->transform().GetChild(0)->gameObject().SetActive(true);
        }
        SetInteractable(GetComponent<engine::Button>(), true);
        SetInteractable(ButtonOf(winner.get()), true);
        SetInteractable(ButtonOf(VoteNow.get()), true);
    } else if (model.IsLiveButVoted) {
        // After a vote the vote control stays visible but its button is set still, and the answer
        // appears with it. The card's own button goes off too; OnClickCard would ignore a game
        // that is not finished anyway.
        SetShown(winner.get(), false);
        SetInteractable(GetComponent<engine::Button>(), false);
        SetStill(ButtonOf(winner.get()));
        if (VoteNow) VoteNow->SetActive(true);
        SetStill(ButtonOf(VoteNow.get()));
        if (yourAnswer) yourAnswer->SetText(AnswerText());
        SetShown(yourAnswer.get(), true);
    }
}

// Exactly one winner gets a headshot and a caption. Every other count, including zero or a model
// without a list, takes the tied-winners branch. In both branches the picture changes only once
// the new one is cached, so until then the card keeps the picture it had.
void MatchCardView::ApplyWinners(const MatchCardModel& model) {
    const size_t count = model.Winners ? model.Winners->size() : 0;
    const auto* texts = Texts();
    if (count == 1) {
        if (auto headshot = Cached(model.Winners->front().HeadshotUrl); headshot && winner)
            winner->texture = headshot;
        if (winnerText) {
            winnerText->SetText(texts ? texts->winner : std::string());
            winnerText->color = engine::Color::Black();
        }
        if (MultipleWinner) MultipleWinner->SetActive(false);
    } else {
        if (winnerText) {
            winnerText->SetText({});
            winnerText->color = engine::Color::Black();
        }
        if (auto icon = Cached(MultipleWinnersIconUrl()); icon && winner) winner->texture = icon;
        if (MultipleWinner) {
            MultipleWinner->SetActive(true);
            // The popup opens from the winner picture, so the marker itself takes no taps.
            SetInteractable(ButtonOf(MultipleWinner.get()), false);
        }
    }
}

// Names the same two states in which ApplyState shows the answer. Change both together, or a
// language change will miss a visible answer.
bool MatchCardView::HasAnswerText() const {
    return CurrentDataModel && (CurrentDataModel->isVotingDone || CurrentDataModel->IsLiveButVoted);
}

// A finished game without an answer gives the "did not predict" text alone. Otherwise a heading
// "Your pick" and the answer "Smith" give "Your pick", a line break and "Smith"; without texts the
// heading is empty but the line break stays.
std::string MatchCardView::AnswerText() const {
    const auto* texts = Texts();
    if (!CurrentDataModel) return {};
    const std::string& answer = CurrentDataModel->YourAnswer;
    if (CurrentDataModel->isVotingDone && answer.empty()) return texts ? texts->didNotPredict : std::string();
    // The answer goes on a line of its own under its heading.
    return (texts ? texts->yourPrediction : std::string()) + "\n" + answer;
}

void MatchCardView::RefreshTexts() {
    const auto* texts = Texts();
    if (!texts) return;
    if (VoteNow)
        if (auto* label = VoteNow->GetComponentInChildren<engine::Text>(true)) label->SetText(texts->vote);
    if (!CurrentDataModel) return;
    // Matches the early return in ApplyLogos: the connector word is written only when at least one
    // logo is cached. The winner caption is not rewritten here; the next timer tick does that
    // through ApplyWinners.
    const bool logoCached = Cached(CurrentDataModel->HomeTeamURL) || Cached(CurrentDataModel->AwayTeamURL);
    if (atOrVs && logoCached && connector_ != Connector::None)
        atOrVs->SetText(connector_ == Connector::Vs ? texts->vs : texts->at);
    if (yourAnswer && HasAnswerText()) yourAnswer->SetText(AnswerText());
}

void MatchCardView::UpdateView() {
    if (!CurrentDataModel) return;
    // Handlers get a copy because OnSetDataModel writes CurrentDataModel while its argument is
    // still in use.
    const MatchCardModel model = *CurrentDataModel;
    SetDataModel.Raise(model);
}

void MatchCardView::OnClickVoteNow() {
    if (!CurrentDataModel) return;
    engine::Log("Card Click: " + CurrentDataModel->TargetName);
    CardClick.Raise(CurrentDataModel->TargetName);
}

void MatchCardView::OnClickMultipleWinners() {
    MultipleWinnersModel popup;
    // The event is raised even without a model or winners, and then carries an empty list.
    if (CurrentDataModel && CurrentDataModel->Winners) popup.Winners = *CurrentDataModel->Winners;
    MultipleWinnersPopUp.Raise(popup);
    engine::Log("Multiple Winner Button: " + std::to_string(popup.Winners.size()));
}

void MatchCardView::OnClickCard() {
    // Only a finished game the user predicted can have brought a prize.
    if (!CurrentDataModel || !CurrentDataModel->isVotingDone || CurrentDataModel->YourAnswer.empty()) return;
    // Set before the first request, because RepeatedUserPrizeCall compares it with the game on the
    // card and stops the asking when they differ.
    prizeTarget_ = CurrentDataModel->TargetName;
    RepeatedUserPrizeCall();
    const Config* config = Config::Instance();
    const int interval = config ? config->Model().motm.updatePrizeInterval : 0;
    // Drops the timer of an earlier tap, so repeated taps leave one timer running. With an
    // interval of 30, requests go out at the tap and then after 30 and 60 seconds; with 0 or no
    // configuration, only the one at the tap is sent.
    CancelInvoke("RepeatedUserPrizeCall");
    if (interval > 0)
        InvokeRepeating("RepeatedUserPrizeCall", interval, interval, [this] { RepeatedUserPrizeCall(); });
}

void MatchCardView::RepeatedUserPrizeCall() {
    auto* fetcher = DataFetcher::Instance();
    if (!fetcher || !CurrentDataModel) return;
    // Only for the game the card shows, and only while its answer is awaited.
    if (!prizeTarget_.empty() && CurrentDataModel->TargetName != prizeTarget_) return StopAskingForPrize();
    fetcher->GetUserPrizes.Raise(CurrentDataModel->TargetName);
}

// Runs once, a second after the first enable, and does not try again. The popup has to exist by
// then for its closing to end this card's asking.
void MatchCardView::DelayedStart() {
    auto* popup = PrizePopupView::Instance();
    if (!popup) return;
    popup->PrizePopupHideComplete.Add(*this, [this] { StopAskingForPrize(); });
}

}  // namespace qorvote
