#pragma once
// The mask catalogue of the camera scene (build index 2). On creation it builds, from the package
// that GameManager holds, one "Prefab/MaskButtonIcon" button per mask icon (with its face texture),
// skins the screen with the package's pictures and the stored button texts, takes the share
// hashtags, puts the first mask on the face layer and fades the loading cover out. A tap on a mask
// button selects it and puts its texture on the face layer, which it shows.
//
// The catalogue registers itself as Instance on creation; one that finds another live catalogue
// there destroys its own object (at the end of the frame) and still takes the place.
#include <string>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Texture.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace qorvote {

class LoadAssetBundle : public engine::Behaviour, public engine::SingleInstance<LoadAssetBundle> {
public:

    engine::Ref<engine::GameObject> BackGroundImage;
    // The cover's text while the catalogue is built (the scene sets it in the user's language).
    std::string loadingText = "LOADING...";
    engine::Ref<engine::GameObject> IconScrollPanel;
    engine::Ref<engine::GameObject> HeadLineLogo;
    engine::Ref<engine::GameObject> HeadLineLogoImageSponsor;
    engine::Ref<engine::GameObject> TeamFrame;
    engine::Ref<engine::Image> BorderFrame;
    engine::Ref<engine::Image> TopLeftCornerLogo, BottomLeftCornerLogo, BottomRightCornerLogo, TopRightCornerLogo;
    engine::Ref<engine::GameObject> ClickButton;
    engine::Ref<engine::GameObject> BottomPanel1, BottomPanel2;
    engine::Ref<engine::Image> TeamBottomImage;
    engine::Ref<engine::GameObject> ShareButton, SaveButton, DeleteButton;
    engine::Ref<engine::GameObject> BackButton, CloseButton;
    engine::Ref<engine::Text> TopFeatureText;
    engine::Ref<engine::GameObject> FaceLayer;
    std::string MaskName;
    engine::SpritePtr defaultSprite;

    void Awake() override;

    engine::Routine LoadAssetsFromBundle(engine::ArchivePtr bundle);
    void ButtonClicked(engine::TexturePtr maskTexture, engine::GameObject* current);
    void Quit();

    // The mask name of an icon entry: its fourth "/"-separated part, cut before its first "_";
    // empty when the name has no fourth part.
    static std::string MaskNameOf(const std::string& iconName);

private:
    void ApplySkin(engine::Archive& bundle);
    void ShowCover();
};

}  // namespace qorvote
