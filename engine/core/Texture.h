#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top, and a wrap mode for drawing.
//
//   auto tex = engine::Texture::Create(64, 64, "logo");
//   tex->SetPixel(0, 0, engine::Color::White());
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
    WrapMode wrap = WrapMode::Repeat;
    // Set on the engine's placeholder picture (what a failed image download becomes).
    bool isPlaceholder = false;

    // A new texture filled with transparent black, registered with the asset registry.
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    size_t ByteSize() const { return rgba.size(); }
};

using TexturePtr = std::shared_ptr<Texture>;

// A sprite: a texture (or a part of it) as the UI draws it.
class Sprite : public Asset {
public:
    TexturePtr texture;
    Rect rect;  // in texture pixels; empty means the whole texture

    static std::shared_ptr<Sprite> Create(TexturePtr texture, std::string name = {});
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
