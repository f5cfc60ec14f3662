#pragma once
// The behaviour of one mask button (the "Prefab/MaskButtonIcon" template): it knows its mask and
// hands a click to the catalogue on the scene object named "LoadAssetBundle".
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class GameObject;
}

namespace qorvote {

class MaskIconButton : public engine::Behaviour {
public:
    std::string maskName;
    engine::TexturePtr maskTexture;
    engine::Ref<engine::GameObject> LoadAssetBundle;

    void Awake() override;
    void SetMaskName(const std::string& name, engine::TexturePtr texture);
    void Button_Click();
};

}  // namespace qorvote
