#pragma once
// Between decoded pictures (engine/formats/Image.h) and engine textures.
//
// Contract: TextureFromImage registers the new texture with the asset registry (main thread);
// PlaceholderTexture() is a new copy of the engine's "no image" picture each call, marked with
// isPlaceholder, so a caller may change its wrap mode without touching anyone else's.
//
//   engine::TexturePtr tex = engine::TextureFromBytes(body, url);   // placeholder if unreadable
#include <span>
#include <string>

#include "engine/core/Texture.h"
#include "engine/formats/Image.h"

namespace engine {

TexturePtr TextureFromImage(image::Image image, std::string name = {});
image::Image ImageFromTexture(const Texture& texture);
TexturePtr PlaceholderTexture();
// Decodes PNG or JPEG bytes; anything unreadable becomes the placeholder.
TexturePtr TextureFromBytes(std::span<const uint8_t> bytes, std::string name = {},
                            const image::Limits& limits = {});

}  // namespace engine
