#pragma once
// A raw image draws a texture over its rect, tinted by its colour. uvRect picks the part of the
// texture in fractions with the origin at the texture's lower-left (0, 0, 1, 1 = all of it);
// beyond 0..1 the texture's wrap mode decides (repeat or clamp). No texture: a plain rectangle.
//
//   auto& raw = go.AddComponent<engine::RawImage>();
//   raw.texture = snapshot;
#include "engine/core/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
