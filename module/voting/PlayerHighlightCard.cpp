/*
 * Turns what lies under the marker into a vote offer. Trigger callbacks copy the overlapping
 * card's response id and player name into shared fields. The click handlers read them, first
 * opening the confirmation window and then raising Voted. The voting screen answers through
 * SetAlreadyVoted, whose flag gates clicks, button fades and the badge. Label texts and the
 * question are rewritten by listeners on the language manager's event.
 */
#include "module/voting/PlayerHighlightCard.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/common/PrefKeys.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerCarouselCardView.h"

namespace qorvote {

namespace {
// Null for a collider without a card view; the trigger handlers then ignore the contact.
PlayerCarouselCardView* CardOf(engine::Collider2D& other) {
    return other.gameObject().GetComponent<PlayerCarouselCardView>();
}
}  // namespace

engine::Text* PlayerHighlightCard::Label(engine::GameObject* go) const {
    return go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void PlayerHighlightCard::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    BindLabels();
}

// The language manager may come later in the scene than the marker: then it is bound on start.
void PlayerHighlightCard::BindLabels() {
    // Called from both OnEnable and Start. The flag is set only once a manager was found, so Start
    // can retry, and a second call never adds a second listener.
    if (labelsBound_) return;
    if (auto* language = LanguageManager::Instance()) {
        labelsBound_ = true;
        language->LanguageStringsReady.Add(*this, [this] { SetLabels(); });
    }
}

void PlayerHighlightCard::SetLabels() {
    // No null check on the manager: this runs only from the manager's own event.
    const auto& texts = LanguageManager::Instance()->AppStrings;
    if (auto* label = Label(voteButton ? &voteButton->gameObject() : nullptr)) label->SetText(texts.vote);
    if (auto* label = Label(yourVote.get())) label->SetText(texts.yourPrediction);
    if (confirmationWindowVote) confirmationWindowVote->SetText(texts.confirmVote);
    if (confirmationWindowCancel) confirmationWindowCancel->SetText(texts.confirmCancel);
}

void PlayerHighlightCard::FixedUpdate() {
    if (highlightCard) {
        const float wheel = Carousel::Instance() ? Carousel::Instance()->CurrentRotation() : 0.0f;
        // A wheel angle of 30 gives 360, a full turn back to the front; 15 gives 180, half a turn.
        // Without a wheel the angle is 0.
        highlightCard->localEulerAngles = {kFlipPerDegree * wheel, 0, 0};
    }
    auto* button = voteButton ? voteButton->gameObject().GetComponent<engine::Button>() : nullptr;
    if (button && button->interactable()) {
        if (yourVote) yourVote->SetActive(false);
    } else if (alreadyVoted) {
        UpdateYourVote();
    }
}

void PlayerHighlightCard::UpdateYourVote() {
    if (!yourVote) return;
    // The stored choice is the user's vote only once the server accepted it (the game's key at 0).
    const std::string stored = prefs::Get(prefs::StringKey{prefs::VoteKeyName(CurrentTargetName), ""});
    // The stored choice is compared with the card now under the marker, so the badge goes when
    // another player's card takes its place.
    yourVote->SetActive(!potentialResponse.empty() && stored == potentialResponse &&
                        prefs::Get(prefs::GameVoted(CurrentTargetName)) == 0);
}

void PlayerHighlightCard::SetQuestion(const std::string& message) {
    // No space is added before the name, so the message must end with its own: "Vote for " and
    // "Ann" give "Vote for Ann ?".
    if (confirmationWindowText) confirmationWindowText->SetText(message + currentPlayerName + " ?");
}

void PlayerHighlightCard::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* card = CardOf(other);
    if (!card) return;
    card->OnHighlightCardEnter();
    if (const auto& model = card->CurrentDataModel) {
        potentialResponse = model->ResponseID;
        currentPlayerName = model->Name;
        // The first question is the English one; the language refresh puts it in the user's.
        const auto* config = Config::Instance();
        SetQuestion(config ? config->Model().motm.en.confirmationWindowMessage : std::string());
        if (alreadyVoted) UpdateYourVote();
    }
}

void PlayerHighlightCard::OnTriggerStay2D(engine::Collider2D& other) {
    auto* card = CardOf(other);
    if (!card) return;
    // Copied again on every call, so a model replaced on a resting card is picked up without a new
    // enter.
    if (const auto& model = card->CurrentDataModel) {
        potentialResponse = model->ResponseID;
        currentPlayerName = model->Name;
    }
    if (!questionRefresher_) {
        if (auto* language = LanguageManager::Instance()) {
            // One listener serves all later cards too, because SetQuestion reads currentPlayerName
            // when the refresh comes.
            questionRefresher_ = true;
            // Texts not chosen yet (the configuration still on its way) leave the question as it is.
            language->LanguageStringsReady.Add(*this, [this] {
                const std::string& message = LanguageManager::Instance()->AppStrings.confirmationWindowMessage;
                if (!message.empty()) SetQuestion(message);
            });
        }
    }
    if (alreadyVoted) UpdateYourVote();
}

void PlayerHighlightCard::OnTriggerExit2D(engine::Collider2D& other) {
    if (auto* card = CardOf(other)) card->OnHighlightCardExit();
}

// Nothing to vote for without a player under the marker, nor once voting is closed.
bool PlayerHighlightCard::CanVote() const { return !alreadyVoted && !potentialResponse.empty(); }

void PlayerHighlightCard::OnClickVote() {
    if (CanVote()) SetActiveConfirmationWindow(true);
}

void PlayerHighlightCard::OnClickConfirmationWindowCancel() { SetActiveConfirmationWindow(false); }

void PlayerHighlightCard::OnClickConfirmVote() {
    // Checked again, since voting may have closed while the window was open.
    if (!CanVote()) {
        SetActiveConfirmationWindow(false);
        return;
    }
    if (voteButton) {
        auto& go = voteButton->gameObject();
        if (auto* image = go.GetComponent<engine::Image>()) {
            // The fade ends after this call has returned, so the callback holds a Ref and tests it
            // before use.
            engine::Ref<engine::Button> button(go.GetComponent<engine::Button>());
            // Unless a vote that failed fast has reopened voting meanwhile.
            engine::tween::Fade(*image, 0, kButtonFadeSeconds).OnComplete(*this, [this, button] {
                if (button && alreadyVoted) button->SetInteractable(false);
            });
        }
    }
    // Raised before the badge update: VotingScreen's handling stores the choice that
    // UpdateYourVote compares.
    Voted.Raise(potentialResponse);
    if (yourVote) UpdateYourVote();
    SetActiveConfirmationWindow(false);
}

void PlayerHighlightCard::SetActiveConfirmationWindow(bool value) {
    if (!confirmationWindow) return;
    engine::tween::Fade(*confirmationWindow, value ? 1.0f : 0.0f, kWindowFadeSeconds);
    // Input switches at once, not after the fade, so a closing window takes no second click.
    confirmationWindow->SetBlocksRaycasts(value);
    confirmationWindow->SetInteractable(value);
}

void PlayerHighlightCard::VoteButtonSetActive(bool value) {
    // Reads the flag, so SetAlreadyVoted must come first, as in VotingScreen::Apply; the other way
    // round, a reopened vote would miss its fade-in on that pass.
    if (alreadyVoted || !voteButton) return;
    if (auto* image = voteButton->gameObject().GetComponent<engine::Image>())
        engine::tween::Fade(*image, value ? 1.0f : 0.0f, kButtonFadeSeconds);
}

void PlayerHighlightCard::SpinningStart() {
    if (votingBg) engine::tween::FillAmount(*votingBg, 0, kFillOutSeconds);
    if (voteButton) voteButton->gameObject().SetActive(false);
}

void PlayerHighlightCard::SpinningStop() {
    if (votingBg) engine::tween::FillAmount(*votingBg, 1, kFillInSeconds);
    if (voteButton) voteButton->gameObject().SetActive(true);
}

// True means closed for any reason: VotingScreen also passes it when the game is over or has no
// players.
void PlayerHighlightCard::SetAlreadyVoted(bool value) {
    alreadyVoted = value;
    if (votingBg) {
        votingBg->sprite = value ? whitePixel : yellowVote;
        votingBg->color = value ? engine::Color::Black() : engine::Color::White();
    }
    if (!voteButton) return;
    if (auto* button = voteButton->gameObject().GetComponent<engine::Button>()) button->SetInteractable(!value);
    voteButton->gameObject().SetActive(!value);
}

}  // namespace qorvote
