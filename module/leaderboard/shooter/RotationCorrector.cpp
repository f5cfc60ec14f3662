#include "module/leaderboard/shooter/RotationCorrector.h"

#include "engine/core/Transform.h"

namespace qorvote {

void RotationCorrector::Awake() {
    const engine::Quaternion q = transform().rotation();
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
}

void RotationCorrector::Start() { StartRoutine(KeepAtFrameEnd()); }

void RotationCorrector::Correct() { transform().SetRotation({x, y, z, w}); }

engine::Routine RotationCorrector::KeepAtFrameEnd() {
    while (true) {
        co_await engine::EndOfFrame{};
        Correct();
    }
}

}  // namespace qorvote
