/*
 * Converts between decoded images and engine textures. Pixels are moved into a new texture, which
 * is then registered, but copied on the way back, because the source texture is const and keeps
 * its own.
 */
#include "engine/device/TextureImages.h"

namespace engine {

TexturePtr TextureFromImage(image::Image image, std::string name) {
    auto texture = std::make_shared<Texture>();
    texture->width = image.width;
    texture->height = image.height;
    texture->rgba = std::move(image.rgba);
    texture->name = std::move(name);
    return Assets::Register(std::move(texture));
}

image::Image ImageFromTexture(const Texture& texture) {
    image::Image img;
    img.width = texture.width;
    img.height = texture.height;
    img.rgba = texture.rgba;
    return img;
}

TexturePtr PlaceholderTexture() {
    auto texture = TextureFromImage(image::Placeholder(), "placeholder");
    texture->isPlaceholder = true;
    return texture;
}

TexturePtr TextureFromBytes(std::span<const uint8_t> bytes, std::string name,
                            const image::Limits& limits) {
    auto img = image::Decode(bytes, limits);
    // Decode failures are not reported to the caller, who can tell them by isPlaceholder; the
    // given name is dropped too, as the texture is named "placeholder".
    if (!img) return PlaceholderTexture();
    return TextureFromImage(std::move(*img), std::move(name));
}

}  // namespace engine
