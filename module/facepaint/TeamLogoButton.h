#pragma once
// One team logo of the picker: a tap shows its selection mark and tells the picker the team
// (the button object's name) through the shared onButtonClick event.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RawImage;
}  // namespace engine

namespace qorvote {

class TeamLogoButton : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> TeamButton;
    engine::Ref<engine::GameObject> TeamSelectedIcon;
    static inline engine::Event<std::string, engine::GameObject*> onButtonClick;

    void ButtonClicked();
};

}  // namespace qorvote
