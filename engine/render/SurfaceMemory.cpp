/*
 * Hands out ARGB32 cairo surfaces whose pixel memory, from 1 MiB up, is recycled through one
 * process-wide list of spare blocks. NewSurface takes a fitting spare or allocates, then ties the
 * block to the surface as user data; when cairo finishes with the surface, GiveBack returns the
 * block to the list or frees it. PrepareSpares fills the same list ahead of time. One mutex guards
 * the list and its byte total, and pixels are cleared outside it.
 */
#include "engine/render/SurfaceMemory.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine::surface_memory {
namespace {

// Smaller surfaces come from malloc as usual: their pages are few.
constexpr size_t kLarge = size_t(1) << 20;
constexpr int kSparesReady = 2;
// Caps idle blocks only, not those in use: a 1080x1920 surface takes 8294400 bytes, so three fit
// under 25165824.
constexpr size_t kMaxSpareBytes = size_t(24) << 20;

struct Block {
    unsigned char* data;
    size_t bytes;
};

struct Spares {
    std::mutex mutex;
    std::vector<Block> blocks;
    size_t total = 0;
};

// Never destroyed: a surface may go back to it during exit.
Spares& TheSpares() {
    static Spares* spares = new Spares;
    return *spares;
}

// Only its address matters: cairo looks user data up by it.
cairo_user_data_key_t kBlockKey;

// `p` is the heap Block that NewSurface attached. It is deleted on both paths, while the pixels
// live on only if the cap has room.
void GiveBack(void* p) {
    auto* b = static_cast<Block*>(p);
    Spares& s = TheSpares();
    {
        std::lock_guard lock(s.mutex);
        if (s.total + b->bytes <= kMaxSpareBytes) {
            s.blocks.push_back(*b);
            s.total += b->bytes;
            delete b;
            return;
        }
    }
    std::free(b->data);
    delete b;
}

}  // namespace

cairo_surface_t* NewSurface(int width, int height, bool clear) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const size_t bytes = size_t(stride) * size_t(height > 0 ? height : 0);
    if (stride <= 0 || bytes < kLarge) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    Block block{nullptr, 0};
    {
        Spares& s = TheSpares();
        std::lock_guard lock(s.mutex);
        // The smallest spare that fits without wasting more than half of it.
        size_t best = s.blocks.size();
        for (size_t i = 0; i < s.blocks.size(); ++i)
            if (s.blocks[i].bytes >= bytes && s.blocks[i].bytes <= 2 * bytes &&
                (best == s.blocks.size() || s.blocks[i].bytes < s.blocks[best].bytes))
                best = i;
        if (best < s.blocks.size()) {
            // The block keeps its full size even when the surface needs less, so `total` stays
            // right when it comes back.
            block = s.blocks[best];
            s.blocks.erase(s.blocks.begin() + long(best));
            s.total -= block.bytes;
        }
    }
    if (!block.data) {
        // calloc already gives zeros, so only a reused spare needs the memset.
        block = {static_cast<unsigned char*>(std::calloc(1, bytes)), bytes};
        if (!block.data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    } else if (clear) {
        std::memset(block.data, 0, bytes);
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(block.data, CAIRO_FORMAT_ARGB32, width, height, stride);
    auto* owned = new Block(block);
    // On failure GiveBack is not attached, so the block is freed by hand, after the surface
    // pointing into it.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kBlockKey, owned, GiveBack) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(block.data);
        delete owned;
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

void PrepareSpares(size_t bytes) {
    if (bytes < kLarge) return;
    Spares& s = TheSpares();
    for (;;) {
        {
            std::lock_guard lock(s.mutex);
            int ready = 0;
            // Counts by the range NewSurface accepts: for 8 MiB, blocks of 8 to 16 MiB.
            for (const Block& b : s.blocks) ready += b.bytes >= bytes && b.bytes <= 2 * bytes;
            if (ready >= kSparesReady || s.total + bytes > kMaxSpareBytes) return;
        }
        // Touched here, off the frame: calloc alone may leave the pages unmapped.
        auto* data = static_cast<unsigned char*>(std::malloc(bytes));
        if (!data) return;
        std::memset(data, 0, bytes);
        std::lock_guard lock(s.mutex);
        s.blocks.push_back({data, bytes});
        s.total += bytes;
    }
}

size_t spareBytes() {
    Spares& s = TheSpares();
    std::lock_guard lock(s.mutex);
    return s.total;
}

}  // namespace engine::surface_memory
