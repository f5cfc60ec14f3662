#pragma once
// The results wheel: the shared drag model with a longer fling (5 degrees per unit of velocity over
// 1 second, out-cubic), no snap, no highlight card, and a lock.
//
// - While IsFixedRotation is true, drags do nothing at all.
// - A release below 0.3 in magnitude leaves the wheel exactly where the drag left it; the wheel may
//   rest at any angle.
// - When the scene's configuration is ready, the wheel moves to (x, "allResultPositionY", 0).
// The first one created is Instance().
//
//   AllResultCarousel::Instance()->IsFixedRotation = games.size() < 2;
//   AllResultCarousel::Instance()->RotateCarouselToAngle(90);
#include "engine/core/Instance.h"
#include "module/wheel/WheelCarousel.h"

namespace qorvote {

class AllResultCarousel : public WheelCarousel, public engine::SingleInstance<AllResultCarousel> {
public:
    static constexpr float kFlingDeadZone = 0.3f;
    static constexpr float kFlingGain = 5;
    static constexpr float kFlingSeconds = 1;

    bool IsFixedRotation = false;

    void Awake() override { ClaimInstance(); }
    void Start() override;

    void FinishDrag(float velocity) override;
    void RotateCarouselToAngle(float angle) { SetZ(angle); }

protected:
    bool TakesDrags() const override { return !IsFixedRotation; }
};

}  // namespace qorvote
