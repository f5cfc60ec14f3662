#pragma once
// The results wheel's load zone, where cards pass out of sight: each card that enters it is
// handed on to receive the next game, and handed on again when the wheel reverses while the card
// is inside (it then leaves on the side it came in).
//
//   zone.LoadDataTrigger.Add(*this, [this](MatchCardView& card) { OnMatchCardDataTrigger(card); });
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace qorvote {

class MatchCardView;

class MatchCardDataTrigger : public engine::Behaviour {
public:
    engine::Event<MatchCardView&> LoadDataTrigger;
    bool spinningState = false;  // the wheel's direction when the last card entered

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace qorvote
