#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top, and a wrap mode for drawing.
//
// Change tracking: id() is unique in the process and never reused, even after the texture is
// freed; version() grows with every change of the pixels. SetPixel counts itself; code that writes
// `rgba` (or width / height) directly calls MarkChanged() afterwards, or the renderer, which keeps a
// converted copy per (id, version), may go on drawing the old pixels. A texture made fresh needs
// nothing: its id is new.
//
//   auto tex = engine::Texture::Create(64, 64, "logo");
//   tex->SetPixel(0, 0, engine::Color::White());
//   std::fill(tex->rgba.begin(), tex->rgba.end(), 255);
//   tex->MarkChanged();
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
    // The pixels already premultiplied (engine/core/Premultiplied.h) by whoever decoded them off the
    // main thread, for the renderer to take instead of converting them in a frame; good only while
    // version() is still drawReadyVersion. The renderer lets go of it once it holds the copy.
    mutable std::shared_ptr<const std::vector<uint32_t>> drawReady;
    uint64_t drawReadyVersion = 0;
    // Takes the premultiplied form of the pixels as they are now (ignored if its size differs).
    void SetDrawReady(std::shared_ptr<const std::vector<uint32_t>> ready) {
        if (!ready || ready->size() * 4 != rgba.size()) return;
        drawReady = std::move(ready);
        drawReadyVersion = version_;
    }

    // A new texture filled with transparent black, registered with the asset registry.
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    size_t ByteSize() const { return rgba.size(); }

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    const uint64_t id_ = NextId();
    uint64_t version_ = 0;
    static uint64_t NextId();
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
