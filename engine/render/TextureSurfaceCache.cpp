/*
 * Keeps premultiplied surfaces of texture parts so that repeated draws need no new conversion. Get
 * looks for a copy with the same part and tint, and on a miss first tries Adopt, which wraps
 * pixels that are already premultiplied, then Convert. Each kept surface carries one reference
 * owned by its variant, given up on eviction, in EndFrame or through Release. EndFrame also moves
 * frame_ on, the clock by which idle and least recently drawn copies are judged.
 */
#include "engine/render/TextureSurfaceCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Premultiplied.h"
#include "engine/core/Texture.h"
#include "engine/render/SurfaceMemory.h"

namespace engine {

namespace {

inline uint32_t To255(float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); }

// Tints that round to the same bytes share a key, as they convert alike: (1, 0.5, 0, 1) gives
// 0xFF8000FF.
uint32_t TintBytes(Color c) { return To255(c.r) << 24 | To255(c.g) << 16 | To255(c.b) << 8 | To255(c.a); }

bool Alive(const std::weak_ptr<const Life>& life) {
    auto l = life.lock();
    // A Life that is still held somewhere may already be marked as ended, so the flag is checked
    // as well as the pointer.
    return l && l->alive;
}

}  // namespace

TextureSurfaceCache::~TextureSurfaceCache() { Clear(); }

cairo_surface_t* TextureSurfaceCache::Convert(const Texture& tex, int sx, int sy, int sw, int sh, Color tint) {
    cairo_surface_t* s = surface_memory::NewSurface(sw, sh, false);
    // A surface in an error state is handed back as it is; the caller checks its status and still
    // has to destroy it.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t tr = To255(tint.r), tg = To255(tint.g), tb = To255(tint.b), ta = To255(tint.a);
    for (int y = 0; y < sh; ++y)
        PremultiplyRow(tex.rgba.data() + (size_t(sy + y) * tex.width + sx) * 4,
                       reinterpret_cast<uint32_t*>(data + size_t(y) * stride), sw, tr, tg, tb, ta);
    // The pixels were written behind cairo's back, so it has to be told before the surface is
    // drawn from.
    cairo_surface_mark_dirty(s);
    return s;
}

cairo_surface_t* TextureSurfaceCache::Adopt(const Texture& tex, int sx, int sy, int sw, int sh, Color tint) {
    const auto& ready = tex.drawReady;
    // The words carry no tint, so only one that rounds to white will do; 0.999 still counts, as
    // 254.7 rounds to 255. The bounds and size checks keep the pointer below inside the vector.
    if (!ready || tex.drawReadyVersion != tex.version() || sx < 0 || sy < 0 || sw <= 0 || sh <= 0 ||
        sx + sw > tex.width || sy + sh > tex.height || ready->size() != size_t(tex.width) * size_t(tex.height) ||
        TintBytes(tint) != 0xFFFFFFFFu)
        return nullptr;
    // A part is the same words with the whole picture's rows as its stride.
    const int stride = tex.width * 4;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, sw) > stride) return nullptr;
    // Only read from (a copy's source), so the words can be shared as they are.
    auto* keep = new std::shared_ptr<const std::vector<uint32_t>>(ready);
    // For a texture 100 wide, a part at sx 10, sy 2 starts at word 210.
    auto* bytes = reinterpret_cast<unsigned char*>(
        const_cast<uint32_t*>((*keep)->data() + size_t(sy) * size_t(tex.width) + size_t(sx)));
    cairo_surface_t* s = cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, sw, sh, stride);
    static cairo_user_data_key_t owner;
    // The surface does not own the words it points at. Tying `keep` to it as user data holds the
    // vector until the last reference to the surface goes.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &owner, keep, [](void* p) {
            delete static_cast<std::shared_ptr<const std::vector<uint32_t>>*>(p);
        }) != CAIRO_STATUS_SUCCESS) {
        // When attaching failed, cairo will not run the deleter, so `keep` is freed by hand, after
        // the surface that points into its words.
        cairo_surface_destroy(s);
        delete keep;
        return nullptr;
    }
    return s;
}

cairo_surface_t* TextureSurfaceCache::Get(const Texture& tex, int sx, int sy, int sw, int sh, Color tint) {
    // A new id gets an empty entry here, which the test below treats as out of date and fills in.
    // If no surface can be made, EndFrame removes the entry again.
    Entry& e = entries_[tex.id()];
    if (e.variants.empty() || e.version != tex.version() || e.width != tex.width || e.height != tex.height ||
        e.pixels != tex.rgba.data() || e.bytes != tex.rgba.size()) {
        // Size and buffer are checked too, so that a texture emptied or refilled without
        // MarkChanged() (an unloaded package, say) still never shows what it held before.
        Release(e);
        e.life = tex.Token();
        e.version = tex.version();
        e.width = tex.width;
        e.height = tex.height;
        e.pixels = tex.rgba.data();
        e.bytes = tex.rgba.size();
    }
    const uint32_t key = TintBytes(tint);
    for (auto& v : e.variants)
        if (v.tint == key && v.sx == sx && v.sy == sy && v.sw == sw && v.sh == sh) {
            v.lastDrawn = frame_;
            return cairo_surface_reference(v.surface);
        }
    cairo_surface_t* s = Adopt(tex, sx, sy, sw, sh, tint);
    if (s) {
        // The whole copy holds the pixels from here on; after a part, the others may still be asked.
        if (sw == tex.width && sh == tex.height) tex.drawReady.reset();
    }
    else {
        s = Convert(tex, sx, sy, sw, sh, tint);
        ++conversions_;
    }
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;  // not kept: the caller's to drop
    if (int(e.variants.size()) >= kVariantsPerTexture) {
        // A fade makes a new tint every frame; the copy drawn longest ago makes room.
        auto oldest = std::min_element(e.variants.begin(), e.variants.end(),
                                       [](const Variant& a, const Variant& b) { return a.lastDrawn < b.lastDrawn; });
        // Drops only the cache's reference; a caller still holding this surface can go on using
        // it.
        cairo_surface_destroy(oldest->surface);
        e.variants.erase(oldest);
    }
    e.variants.push_back({sx, sy, sw, sh, key, s, frame_});
    // The reference from creation stays with the variant; the caller gets a second one.
    return cairo_surface_reference(s);
}

void TextureSurfaceCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (Alive(e.life)) {
            // The predicate also destroys the surface. erase_if asks it exactly once per element,
            // so each reference is dropped once.
            std::erase_if(e.variants, [this](const Variant& v) {
                // A copy last drawn in frame 10 is kept through frame 129 and dropped at the end
                // of frame 130.
                if (frame_ - v.lastDrawn < kIdleFrames) return false;
                cairo_surface_destroy(v.surface);
                return true;
            });
        } else {
            Release(e);
        }
        it = e.variants.empty() ? entries_.erase(it) : std::next(it);
    }
    ++frame_;
}

void TextureSurfaceCache::Clear() {
    for (auto& [id, e] : entries_) Release(e);
    entries_.clear();
}

size_t TextureSurfaceCache::surfaceCount() const {
    size_t n = 0;
    for (const auto& [id, e] : entries_) n += e.variants.size();
    return n;
}

void TextureSurfaceCache::Release(Entry& e) {
    for (auto& v : e.variants) cairo_surface_destroy(v.surface);
    e.variants.clear();
}

}  // namespace engine
