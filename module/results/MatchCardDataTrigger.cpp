#include "module/results/MatchCardDataTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "module/results/MatchCardView.h"
#include "module/voting/AllResultCarousel.h"

namespace qorvote {

namespace {
bool SpinningClockwise() {
    auto* wheel = AllResultCarousel::Instance();
    return wheel && wheel->SpinningClockwise;
}
}  // namespace

void MatchCardDataTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* card = other.GetComponent<MatchCardView>();
    if (!card) return;
    spinningState = SpinningClockwise();
    LoadDataTrigger.Raise(*card);
}

void MatchCardDataTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    auto* card = other.GetComponent<MatchCardView>();
    if (!card) return;
    if (SpinningClockwise() != spinningState) LoadDataTrigger.Raise(*card);
}

}  // namespace qorvote
