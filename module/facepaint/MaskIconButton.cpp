/*
 * Carries one button's mask from the catalogue's loop to its tap: SetMaskName stores the pair,
 * Button_Click returns the texture.
 */
#include "module/facepaint/MaskIconButton.h"

#include "engine/core/GameObject.h"
#include "module/facepaint/LoadAssetBundle.h"

namespace qorvote {

void MaskIconButton::Awake() { LoadAssetBundle = engine::GameObject::Find("LoadAssetBundle"); }

void MaskIconButton::SetMaskName(const std::string& name, engine::TexturePtr texture) {
    maskName = name;
    maskTexture = std::move(texture);
}

void MaskIconButton::Button_Click() {
    if (!LoadAssetBundle) return;
    // The qualified name is needed because the member LoadAssetBundle hides the class.
    if (auto* catalogue = LoadAssetBundle->GetComponent<qorvote::LoadAssetBundle>())
        catalogue->ButtonClicked(maskTexture, &gameObject());
}

}  // namespace qorvote
