#pragma once
// Turns its object about z at a steady rate, as an editor's idle animation would.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace qorvote::scenes {

class Spinner : public engine::Behaviour {
public:
    float degreesPerSecond = 45;

    void Update() override {
        transform().localEulerAngles.z += degreesPerSecond * float(engine::Engine::Current().deltaTime());
    }
};

}  // namespace qorvote::scenes
