#pragma once
// The voting wheel: the shared drag model, a fling after release, then a snap that rests a card
// exactly under the highlight marker (every 30 degrees).
//
// - Drag begin: the marker hides its vote button and starts spinning; a running snap and fling stop.
// - FinishDrag: below 1 in magnitude no movement; above 27 a strong fling (4 degrees per unit over
//   0.75 s), else 2 degrees per unit over 0.25 s; out-cubic. When the fling completes, the snap.
// - Snap: to the nearer multiple of 30 over 0.25 s; exactly halfway, on in the direction the wheel
//   last moved. The marker is told SpinningStop and offered the vote button as the snap begins.
// - A press stops a running snap where it is.
// The first one created is Instance().
//
//   Carousel::Instance()->Reset();
//   Carousel::Instance()->AutoRotate();
#include "engine/core/Instance.h"
#include "module/wheel/WheelCarousel.h"

namespace qorvote {

class Carousel : public WheelCarousel, public engine::SingleInstance<Carousel> {
public:
    static constexpr float kFlingDeadZone = 1;
    static constexpr float kStrongFling = 27;
    static constexpr float kFlingGain = 2, kStrongFlingGain = 4;
    static constexpr float kFlingSeconds = 0.25f, kStrongFlingSeconds = 0.75f;
    static constexpr float kSnapStep = 30;
    static constexpr float kSnapSeconds = 0.25f;

    void Awake() override { ClaimInstance(); }

    void FinishDrag(float velocity) override;

    // The rest angle a snap from `z` goes to, and the direction flag it sets.
    struct SnapTarget {
        float angle;
        bool clockwise;
    };
    static SnapTarget SnapFrom(float z, bool spinningClockwise);

protected:
    void OnDragBegins() override;

private:
    void Snap();
};

}  // namespace qorvote
