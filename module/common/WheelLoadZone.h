#pragma once
// The load zone of a card wheel, where cards pass out of sight: each card that enters it is
// handed on (LoadDataTrigger) to receive its next record, and handed on again when it leaves
// after the wheel reversed inside the zone (it goes back the way it came, so the screen steps
// back). A wheel's zone says how it finds the card on a collider and which way its wheel turns.
//
//   class MatchCardDataTrigger : public WheelLoadZone<MatchCardView> { ... };
//   zone.LoadDataTrigger.Add(*this, [this](MatchCardView& card) { Load(card); });
#include <algorithm>
#include <vector>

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

    // Whether the card is in the zone now (it entered and has not left).
    bool Holds(const Card& card) const { return std::find(inside_.begin(), inside_.end(), &card) != inside_.end(); }

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Card* card = CardOn(other);
        if (!card) return;
        if (!Holds(*card)) inside_.push_back(card);
        spinningState = SpinningClockwise();
        LoadDataTrigger.Raise(*card);
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        Card* card = CardOn(other);
        if (!card) return;
        inside_.erase(std::remove(inside_.begin(), inside_.end(), card), inside_.end());
        if (SpinningClockwise() != spinningState) LoadDataTrigger.Raise(*card);
    }

protected:
    // The card view on the collider's object, or null.
    virtual Card* CardOn(engine::Collider2D& other) const = 0;
    // The wheel's direction flag now.
    virtual bool SpinningClockwise() const = 0;

private:
    std::vector<const Card*> inside_;  // compared only, never followed
};

}  // namespace qorvote
