/*
 * Sets the results wheel's configured height when the configuration is ready, and spins the wheel
 * on after a fast enough release.
 */
#include "module/wheel/AllResultCarousel.h"

#include <cmath>

#include "module/config/Config.h"

namespace qorvote {

void AllResultCarousel::Start() {
    if (auto* config = Config::Instance())
        config->ConfigReady.Add(*this, [this] {
            if (!wheel) return;
            const engine::Vec3 at = wheel->localPosition();
            wheel->SetLocalPosition({at.x, Config::Instance()->Model().motm.allResultPositionY, 0});
        });
}

void AllResultCarousel::FinishDrag(float velocity) {
    // Strictly below: a velocity of exactly 0.3 still spins, and 2 adds 10 degrees.
    if (std::fabs(velocity) < kFlingDeadZone) return;
    rotationTween = TurnTo(CurrentRotation() + velocity * kFlingGain, kFlingSeconds, engine::tween::Ease::OutCubic);
}

}  // namespace qorvote
