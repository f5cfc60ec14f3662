#pragma once
// The results wheel's load zone: the rule of every wheel's zone (WheelLoadZone) for results
// cards, reading the results wheel's direction.
//
//   zone.LoadDataTrigger.Add(*this, [this](MatchCardView& card) { OnMatchCardDataTrigger(card); });
#include "module/common/WheelLoadZone.h"

namespace qorvote {

class MatchCardView;

class MatchCardDataTrigger : public WheelLoadZone<MatchCardView> {
protected:
    MatchCardView* CardOn(engine::Collider2D& other) const override;
    bool SpinningClockwise() const override;
};

}  // namespace qorvote
