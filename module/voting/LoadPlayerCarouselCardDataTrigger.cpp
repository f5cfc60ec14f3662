/*
 * Gives the shared load zone its two wheel-specific answers: the player card on the collider's own
 * object, and the voting wheel's direction, which reads as false while no wheel exists.
 */
#include "module/voting/LoadPlayerCarouselCardDataTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "module/voting/Carousel.h"
#include "module/voting/PlayerCarouselCardView.h"

namespace qorvote {

PlayerCarouselCardView* LoadPlayerCarouselCardDataTrigger::CardOn(engine::Collider2D& other) const {
    return other.gameObject().GetComponent<PlayerCarouselCardView>();
}

bool LoadPlayerCarouselCardDataTrigger::SpinningClockwise() const {
    return Carousel::Instance() && Carousel::Instance()->SpinningClockwise;
}

}  // namespace qorvote
