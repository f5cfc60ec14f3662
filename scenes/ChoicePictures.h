#pragma once
// The pictures of a choice button (one of a few, such as the picker's two divisions), drawn once
// when the scene is built since this engine has no editor assets: the plain button, the chosen
// one (a light ring inside its edge) and the one not chosen (faded towards grey). The button's
// image colour stays white so that the pictures show their own colours.
//
//   ChoicePictures look = MakeChoicePictures(engine::Color(0.15f, 0.3f, 0.7f, 1));
//   image.sprite = look.normal;
//   button.spriteState.highlightedSprite = look.chosen;
//   button.spriteState.disabledSprite = look.notChosen;
#include "engine/core/Math.h"
#include "engine/core/Texture.h"

namespace qorvote::scenes {

struct ChoicePictures {
    engine::SpritePtr normal, chosen, notChosen;
};

ChoicePictures MakeChoicePictures(engine::Color color);

}  // namespace qorvote::scenes
