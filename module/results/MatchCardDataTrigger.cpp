#include "module/results/MatchCardDataTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "module/results/MatchCardView.h"
#include "module/wheel/AllResultCarousel.h"

namespace qorvote {

MatchCardView* MatchCardDataTrigger::CardOn(engine::Collider2D& other) const {
    return other.gameObject().GetComponent<MatchCardView>();
}

bool MatchCardDataTrigger::SpinningClockwise() const {
    auto* wheel = AllResultCarousel::Instance();
    return wheel && wheel->SpinningClockwise;
}

}  // namespace qorvote
