#include "module/voting/LoadPlayerCarouselCardDataTrigger.h"

#include "engine/physics2d/Collider2D.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerCarouselCardView.h"

namespace qorvote {

namespace {
bool WheelClockwise() { return Carousel::Instance() && Carousel::Instance()->SpinningClockwise; }
}  // namespace

void LoadPlayerCarouselCardDataTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    auto* card = other.gameObject().GetComponent<PlayerCarouselCardView>();
    if (!card) return;
    spinningState = WheelClockwise();
    LoadDataTrigger.Raise(*card);
}

void LoadPlayerCarouselCardDataTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    auto* card = other.gameObject().GetComponent<PlayerCarouselCardView>();
    if (card && WheelClockwise() != spinningState) LoadDataTrigger.Raise(*card);
}

}  // namespace qorvote
