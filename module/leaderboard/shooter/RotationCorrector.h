#pragma once
// Keeps its object's world rotation as it was at creation, whatever its parents do: the rotation
// is put back late in every frame, before drawing, and again at the frame's end for anything that
// turned a parent after that.
#include "engine/core/Behaviour.h"

namespace qorvote {

class RotationCorrector : public engine::Behaviour {
public:
    float x = 0, y = 0, z = 0, w = 1;

    void Awake() override;
    void Start() override;
    void LateUpdate() override { Correct(); }

private:
    void Correct();
    engine::Routine KeepAtFrameEnd();
};

}  // namespace qorvote
