#pragma once
// The voting wheel's load zone: the rule of every wheel's zone (WheelLoadZone) for player cards,
// reading the voting wheel's direction, so the voting screen can load the next player into each
// card that passes.
//
//   zone->LoadDataTrigger.Add(*this, [this](PlayerCarouselCardView& card) { Load(card); });
#include "module/common/WheelLoadZone.h"

namespace qorvote {

class PlayerCarouselCardView;

class LoadPlayerCarouselCardDataTrigger : public WheelLoadZone<PlayerCarouselCardView> {
protected:
    PlayerCarouselCardView* CardOn(engine::Collider2D& other) const override;
    bool SpinningClockwise() const override;
};

}  // namespace qorvote
