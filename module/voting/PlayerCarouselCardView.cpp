/*
 * Keeps one wheel card in step with a shared model object. A model arrives through SetDataModel,
 * is stored, and is then applied again by a repeating timer through the same handler, so that
 * handler has to tolerate repetition. Headshots come from the dispatcher's shared cache, either
 * during an application or when ImageReady announces one. The highlight methods change only the
 * card's appearance and leave the model alone.
 */
#include "module/voting/PlayerCarouselCardView.h"

#include "module/common/Addresses.h"
#include "engine/ui/UiTweens.h"
#include "module/data/DataDispatcher.h"
#include "module/voting/PlayerHighlightCard.h"

namespace qorvote {

std::string PlayerCarouselCardView::DefaultHeadshotUrl() {
    return Addresses::Url(Addresses::PlayerLoadingPicture);
}

void PlayerCarouselCardView::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    SetDataModel.Add(*this, [this](const PlayerCarouselCardModelPtr& model) { OnSetDataModel(model); });
    // The marker must exist by the first enabling for this card to hear votes; the same holds for
    // the dispatcher below.
    if (auto* marker = PlayerHighlightCard::Instance())
        marker->Voted.Add(*this, [this](const std::string& responseID) { OnVoted(responseID); });
    InvokeRepeating("UpdateView", 1, 1, [this] { UpdateView(); });
    if (auto* dispatcher = DataDispatcher::Instance())
        dispatcher->ImageReady.Add(*this, [this](const std::string& url) {
            // Every card hears every finished picture, so the address is compared with the model's
            // present one. A picture requested for an earlier player is thereby ignored.
            if (!headshot || !CurrentDataModel || CurrentDataModel->HeadShotURL != url) return;
            if (auto it = DataDispatcher::UltimateHeadshotLookup.find(url);
                it != DataDispatcher::UltimateHeadshotLookup.end() && it->second)
                headshot->texture = it->second;
        });
}

void PlayerCarouselCardView::OnSetDataModel(const PlayerCarouselCardModelPtr& model) {
    if (!model) return;
    if (model->alreadyVoted)
        ShowVoteScore();
    else
        HideVoteScore();
    CurrentDataModel = model;
    cardIndex = model->CardIndex;
    if (name) name->SetText(model->Name);
    if (highlightName) highlightName->SetText(model->Name);
    if (number) number->SetText(model->Number);
    if (highlightNumber) highlightNumber->SetText(model->Number);
    // The placeholder goes in first, so the previous player's face does not stay while the new one
    // is being fetched.
    if (headshot) headshot->texture = placeholderHeadshotTexture;
    // The default is written into the shared model itself, so the ImageReady comparison matches it
    // and later refreshes find an address already there.
    if (!model->HeadShotURL) model->HeadShotURL = DefaultHeadshotUrl();
    const auto& cache = DataDispatcher::UltimateHeadshotLookup;
    if (auto it = cache.find(*model->HeadShotURL); it != cache.end() && it->second && headshot)
        headshot->texture = it->second;
    else if (auto* dispatcher = DataDispatcher::Instance())
        dispatcher->RequestImage(*model->HeadShotURL);  // a feed's far candidates come when shown
    if (playerPosition) playerPosition->SetText(model->Position);
    OnSetVote(model->VoteScore);
}

void PlayerCarouselCardView::UpdateView() {
    if (CurrentDataModel) OnSetDataModel(CurrentDataModel);
}

void PlayerCarouselCardView::OnSetVote(const std::string& score) {
    if (voteScore) voteScore->SetText(score);
}

void PlayerCarouselCardView::ShowVoteScore() {
    if (!voteScore) return;
    voteScore->gameObject().SetActive(true);
    engine::tween::Fade(*voteScore, 1, kFadeSeconds);
}

void PlayerCarouselCardView::HideVoteScore() {
    if (!voteScore) return;
    // Alpha is zeroed as well as the object switched off, so the next ShowVoteScore fades in from
    // invisible.
    voteScore->SetAlpha(0);
    voteScore->gameObject().SetActive(false);
}

// Any vote reveals the score on this card, whichever player it was for, as the ID is not looked
// at. The next refresh hides the label again unless the model's alreadyVoted is set by then.
void PlayerCarouselCardView::OnVoted(const std::string&) {
    if (!voteScore) return;
    // Restarts from invisible, so a label already showing fades in anew.
    voteScore->SetAlpha(0);
    voteScore->gameObject().SetActive(true);
    engine::tween::Fade(*voteScore, 1, kFadeSeconds);
}

void PlayerCarouselCardView::OnHighlightCardEnter() {
    if (name) name->gameObject().SetActive(false);
    if (number) number->gameObject().SetActive(false);
    if (playerHighlightDetail) playerHighlightDetail->SetActive(true);
    ScaleUp();
    Invoke("FillSeperator", kSeperatorDelay, [this] { FillSeperator(); });
}

void PlayerCarouselCardView::OnHighlightCardExit() {
    if (playerHighlightDetail) playerHighlightDetail->SetActive(false);
    if (name) name->gameObject().SetActive(true);
    if (number) number->gameObject().SetActive(true);
    ScaleDown();
    if (seperator) seperator->fillAmount = 0;
}

void PlayerCarouselCardView::ScaleUp() {
    if (hex) engine::tween::Scale(hex->transform(), kHighlightScale, kFadeSeconds);
}

void PlayerCarouselCardView::ScaleDown() {
    if (hex) engine::tween::Scale(hex->transform(), 1.0f, kFadeSeconds);
}

void PlayerCarouselCardView::FillSeperator() {
    // Entering the highlight twice within 0.7 s schedules two fills; the first to run withdraws
    // the other.
    CancelInvoke("FillSeperator");
    if (seperator) engine::tween::FillAmount(*seperator, 1, kFadeSeconds);
}

}  // namespace qorvote
