#pragma once
// The renderer's converted copies of textures: cairo wants premultiplied ARGB32, a texture holds
// straight RGBA, and converting every texture on every frame costs more than drawing it.
//
// Contract:
// - Get() returns a surface holding exactly what a fresh conversion of the texture's part
//   (sx, sy, sw, sh in pixels, rows from the top) tinted by `tint` would hold; the caller owns the
//   returned reference (cairo_surface_destroy when done).
// - A copy is keyed by the texture's id(), which is never reused, and is valid only for the
//   version(), size and pixel buffer it was made from; any change there makes a fresh copy.
// - Memory stays bounded: a texture keeps at most kVariantsPerTexture copies (one per part and
//   tint, least recently drawn goes first), and EndFrame() drops the copies of textures that are
//   gone and those not drawn for kIdleFrames frames. Main thread only (the renderer's).
//
//   cairo_surface_t* s = cache.Get(tex, 0, 0, tex.width, tex.height, TextureSurfaceCache::kPlain);
//   ... cairo_pattern_create_for_surface(s) ...
//   cairo_surface_destroy(s);
//   cache.EndFrame();  // once a frame, after drawing
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Texture;

class TextureSurfaceCache {
public:
    static constexpr int kVariantsPerTexture = 4;
    static constexpr long long kIdleFrames = 120;

    TextureSurfaceCache() = default;
    ~TextureSurfaceCache();
    TextureSurfaceCache(const TextureSurfaceCache&) = delete;
    TextureSurfaceCache& operator=(const TextureSurfaceCache&) = delete;

    // A new reference to the converted part; null only if cairo could not make a surface.
    cairo_surface_t* Get(const Texture& tex, int sx, int sy, int sw, int sh, Color tint);
    void EndFrame();
    void Clear();

    // How many converted copies are held, and how many conversions were made so far.
    size_t surfaceCount() const;
    long long conversions() const { return conversions_; }

    // The uncached conversion (also what a cache miss runs).
    static cairo_surface_t* Convert(const Texture& tex, int sx, int sy, int sw, int sh, Color tint);

private:
    // The decoder's premultiplied pixels wrapped as the untinted copy of the part (no conversion,
    // the words shared); null when there are none for this version or a tint is asked for.
    static cairo_surface_t* Adopt(const Texture& tex, int sx, int sy, int sw, int sh, Color tint);

    struct Variant {
        int sx, sy, sw, sh;
        uint32_t tint;  // bytes r, g, b, a as the conversion rounds them
        cairo_surface_t* surface;
        long long lastDrawn;
    };
    struct Entry {
        std::weak_ptr<const Life> life;
        uint64_t version = 0;
        int width = 0, height = 0;
        const uint8_t* pixels = nullptr;
        size_t bytes = 0;
        std::vector<Variant> variants;
    };
    static void Release(Entry& e);

    std::unordered_map<uint64_t, Entry> entries_;
    long long frame_ = 0;
    long long conversions_ = 0;
};

}  // namespace engine
