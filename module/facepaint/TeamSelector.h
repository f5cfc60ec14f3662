#pragma once
// Holds the two team panels of the picker; it does nothing itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace qorvote {

class TeamSelector : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> PrimoraCobaltTeamSelector;
    engine::Ref<engine::GameObject> Primora123TeamSelector;
};

}  // namespace qorvote
