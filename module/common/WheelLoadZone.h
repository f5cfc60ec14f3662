#pragma once
// The load zone of a card wheel, where cards pass out of sight: each card that enters it is
// handed on (LoadDataTrigger) to receive its next record, and handed on again when it leaves
// after the wheel reversed inside the zone (it goes back the way it came, so the screen steps
// back). A wheel's zone says how it finds the card on a collider and which way its wheel turns.
//
//   class MatchCardDataTrigger : public WheelLoadZone<MatchCardView> { ... };
//   zone.LoadDataTrigger.Add(*this, [this](MatchCardView& card) { Load(card); });
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Collider2D;
}

namespace qorvote {

template <class Card>
class WheelLoadZone : public engine::Behaviour {
public:
    engine::Event<Card&> LoadDataTrigger;
    bool spinningState = false;  // the wheel's direction when the last card entered

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Card* card = CardOn(other);
        if (!card) return;
        spinningState = SpinningClockwise();
        LoadDataTrigger.Raise(*card);
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        Card* card = CardOn(other);
        if (card && SpinningClockwise() != spinningState) LoadDataTrigger.Raise(*card);
    }

protected:
    // The card view on the collider's object, or null.
    virtual Card* CardOn(engine::Collider2D& other) const = 0;
    // The wheel's direction flag now.
    virtual bool SpinningClockwise() const = 0;
};

}  // namespace qorvote
