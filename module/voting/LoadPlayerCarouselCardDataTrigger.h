#pragma once
// The load zone where cards pass out of sight: each card view that enters it is handed on, so the
// voting screen can load the next player into it. A card that leaves after the wheel reversed
// inside the zone (it goes back the way it came) is handed on again, and the screen steps back.
//
//   zone->LoadDataTrigger.Add(*this, [this](PlayerCarouselCardView& card) { Load(card); });
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace qorvote {

class PlayerCarouselCardView;

class LoadPlayerCarouselCardDataTrigger : public engine::Behaviour {
public:
    engine::Event<PlayerCarouselCardView&> LoadDataTrigger;
    bool spinningState = false;  // the wheel's direction when the last card entered

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace qorvote
