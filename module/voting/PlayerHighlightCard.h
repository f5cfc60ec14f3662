#pragma once
// The fixed marker beside the voting wheel. The card whose collider overlaps the marker's trigger
// zone is the highlighted one: its response id is what the vote button offers. The marker owns the
// vote button, the confirmation window and the prediction badge, and raises Voted when the user
// confirms.
//
// - Every physics step the marker's card graphic turns 12 times the wheel's angle about its x axis
//   (so it faces front at every rest position), and the badge shows over the stored vote of
//   CurrentTargetName only, once voting is closed (it hides while the vote button is interactable).
// - The confirmation question is the English configuration text with the player's name when a card
//   enters, and follows the current language from the next language refresh while it stays.
// - A vote is confirmed only while voting is open and a player is under the marker; the badge
//   shows only over a vote the server accepted (the game's key at 0).
// - Vote state (SetAlreadyVoted) and wheel state (SpinningStart / SpinningStop) are set by the
//   voting screen and the wheel; VoteButtonSetActive does nothing once voting is closed.
// The first one created is Instance(). Main thread only.
//
//   marker->Voted.Add(*this, [this](const std::string& responseID) { OnVoted(responseID); });
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qorvote {

class PlayerCarouselCardView;

class PlayerHighlightCard : public engine::Behaviour, public engine::SingleInstance<PlayerHighlightCard> {
public:
    static constexpr float kFlipPerDegree = 12;
    static constexpr float kButtonFadeSeconds = 0.5f;
    static constexpr float kWindowFadeSeconds = 0.25f;
    static constexpr float kFillOutSeconds = 0.2f;
    static constexpr float kFillInSeconds = 0.25f;

    engine::Ref<engine::RectTransform> highlightCard;
    engine::Ref<engine::RectTransform> voteButton;  // a button, its image and a label
    engine::Ref<engine::Image> votingBg;
    engine::Ref<engine::GameObject> yourVote;       // the badge, with a label
    engine::SpritePtr whitePixel;
    engine::SpritePtr yellowVote;
    engine::Ref<engine::CanvasGroup> confirmationWindow;
    engine::Ref<engine::Text> confirmationWindowText;
    engine::Ref<engine::Text> confirmationWindowVote;
    engine::Ref<engine::Text> confirmationWindowCancel;
    std::string CurrentTargetName;
    bool alreadyVoted = false;
    engine::Event<const std::string&> Voted;
    std::string potentialResponse;
    std::string currentPlayerName;

    void Awake() override { ClaimInstance(); }
    void OnEnable() override;
    void Start() override { BindLabels(); }
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    void SetAlreadyVoted(bool value);
    void VoteButtonSetActive(bool value);
    void SpinningStart();
    void SpinningStop();
    void OnClickVote();
    void OnClickConfirmVote();
    void OnClickConfirmationWindowCancel();
    void SetActiveConfirmationWindow(bool value);
    // Voting is open and a player is under the marker.
    bool CanVote() const;

private:
    void UpdateYourVote();
    void SetQuestion(const std::string& message);
    void SetLabels();
    void BindLabels();
    engine::Text* Label(engine::GameObject* go) const;

    bool enabledOnce_ = false;
    bool labelsBound_ = false;
    bool questionRefresher_ = false;
};

}  // namespace qorvote
