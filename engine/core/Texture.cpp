/*
 * Creates textures and sprites, hands them to the asset registry, and reads or writes single
 * pixels. Both pixel methods check the coordinates and then the buffer length, because the size
 * fields and the bytes are public and can be changed separately.
 */
#include "engine/core/Texture.h"

#include <atomic>

namespace engine {

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    auto tex = std::make_shared<Texture>();
    tex->width = width > 0 ? width : 0;
    tex->height = height > 0 ? height : 0;
    // Negative sizes have become 0 by now, giving an empty buffer. The cast makes the product
    // size_t, so it is not computed in int.
    tex->rgba.assign(static_cast<size_t>(tex->width) * tex->height * 4, 0);
    tex->name = std::move(name);
    return Assets::Register(tex);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    if ((static_cast<size_t>(y) * width + x) * 4 + 4 > rgba.size()) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    if ((static_cast<size_t>(y) * width + x) * 4 + 4 > rgba.size()) return;  // buffer out of step
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
    MarkChanged();
}

uint64_t Texture::NextId() {
    // Decoders may make textures off the main thread.
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough, as only the uniqueness of the number matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    // Must read the size before the pointer is moved away below.
    if (texture) s->rect = Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    s->name = std::move(name);
    return Assets::Register(s);
}

}  // namespace engine
