/*
 * Carries a released wheel through two chained tweens, a fling and then a snap, and keeps the
 * highlight marker in step: it loses its vote button when a drag begins and gets it back when the
 * snap starts.
 */
#include "module/voting/Carousel.h"

#include <cmath>

#include "module/voting/PlayerHighlightCard.h"

namespace qorvote {

void Carousel::OnDragBegins() {
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->VoteButtonSetActive(false);
        marker->SpinningStart();
    }
}

void Carousel::FinishDrag(float velocity) {
    // A velocity zeroed here still starts a tween, to the current angle, because its completion is
    // what triggers the snap.
    if (std::fabs(velocity) < kFlingDeadZone) velocity = 0;
    const bool strong = std::fabs(velocity) > kStrongFling;
    const float target = CurrentRotation() + velocity * (strong ? kStrongFlingGain : kFlingGain);
    rotationTween = TurnTo(target, strong ? kStrongFlingSeconds : kFlingSeconds, engine::tween::Ease::OutCubic);
    rotationTween.OnComplete(*this, [this] { Snap(); });
}

Carousel::SnapTarget Carousel::SnapFrom(float z, bool spinningClockwise) {
    // Floor keeps r within 0 to 30 for negative angles too: -20 gives below -1 and r 10, so it
    // rests at -30 before normalizing.
    const float below = std::floor(z / kSnapStep);
    const float r = z - below * kSnapStep;
    // Halfway between two rest positions the wheel goes on the way it was turning.
    const bool up = r > kSnapStep / 2 || (r == kSnapStep / 2 && !spinningClockwise);
    return {Normalized((up ? below + 1 : below) * kSnapStep), !up};
}

void Carousel::Snap() {
    const SnapTarget to = SnapFrom(CurrentRotation(), SpinningClockwise);
    SpinningClockwise = to.clockwise;
    autoRotateAdjustTween = TurnTo(to.angle, kSnapSeconds, engine::tween::Ease::OutQuad);
    if (auto* marker = PlayerHighlightCard::Instance()) {
        marker->SpinningStop();
        marker->VoteButtonSetActive(true);
    }
}

}  // namespace qorvote
