/*
 * Stores drawn copies by graphic address and pass, and keeps count of their memory. During a frame
 * Find stamps an entry and SetSurface gives it a copy; EndFrame then evicts and advances the frame
 * number. `bytes_` changes only in SetSurface and Release, so surfaces must come and go through
 * those two.
 */
#include "engine/render/GraphicCache.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
size_t SurfaceBytes(cairo_surface_t* s) {
    return s ? size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s)) : 0;
}
}  // namespace

GraphicCache::~GraphicCache() { Clear(); }

GraphicCache::Entry& GraphicCache::Find(const Object& graphic, const void* pass) {
    Entry& e = entries_[Slot{&graphic, pass}];
    const auto token = graphic.Token();
    if (e.life.lock() != token) {
        // Another object at the address of one that is gone.
        Release(e);
        // Entry holds a bare surface pointer, so overwriting it before Release would leak the
        // surface and leave `bytes_` too high.
        e = Entry{};
        e.life = token;
    }
    e.lastDrawn = frame_;
    return e;
}

void GraphicCache::SetSurface(Entry& e, cairo_surface_t* surface, int x0, int y0) {
    // The entry takes over the caller's reference, which Release later drops.
    Release(e);
    e.surface = surface;
    e.serial = nextSerial_++;
    e.shape = {};
    e.x0 = x0;
    e.y0 = y0;
    bytes_ += SurfaceBytes(surface);
    if (surface) ++copiesMade_;
}

void GraphicCache::Release(Entry& e) {
    if (!e.surface) return;
    bytes_ -= SurfaceBytes(e.surface);
    cairo_surface_destroy(e.surface);
    e.surface = nullptr;
}

void GraphicCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto life = it->second.life.lock();
        // An entry last drawn in frame 10 goes at the end of frame 130.
        if (!life || !life->alive || frame_ - it->second.lastDrawn >= kIdleFrames) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    if (bytes_ > kBudgetBytes) {
        std::vector<Entry*> held;
        for (auto& [slot, e] : entries_)
            if (e.surface) held.push_back(&e);
        std::sort(held.begin(), held.end(), [](const Entry* a, const Entry* b) { return a->lastDrawn < b->lastDrawn; });
        for (Entry* e : held) {
            if (bytes_ <= kBudgetBytes) break;
            // Only the surface goes; the entry keeps its key and change history.
            Release(*e);
        }
    }
    ++frame_;
}

void GraphicCache::Clear() {
    for (auto& [slot, e] : entries_) Release(e);
    entries_.clear();
}

size_t GraphicCache::surfaceCount() const {
    size_t n = 0;
    for (const auto& [slot, e] : entries_) n += e.surface ? 1 : 0;
    return n;
}

}  // namespace engine
