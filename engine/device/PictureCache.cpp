/*
 * Decodes pictures through one process-wide, least-recently-used cache. DecodePicture looks the
 * bytes up by hash, decodes and premultiplies with the mutex released, then locks again to store
 * or complete the entry. The list holds the entries, byHash points into it and kept is the sum of
 * their sizes, so the three must change together under the mutex. TextureFromPicture turns a
 * result into a texture.
 */
#include "engine/device/PictureCache.h"

#include <algorithm>
#include <functional>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/core/Premultiplied.h"
#include "engine/device/TextureImages.h"

namespace engine {

namespace {

struct Entry {
    size_t hash = 0;
    std::vector<uint8_t> bytes;  // what was decoded, for the check of a hit
    DecodedPicture picture;
    // Counts the pixel memory only, not the copy of the input bytes. It grows when a draw form is
    // added, so kept has to be corrected at that moment.
    size_t Size() const {
        return picture.image->rgba.size() + (picture.drawForm ? picture.drawForm->size() * 4 : 0);
    }
};

struct Cache {
    std::mutex mutex;
    std::list<Entry> entries;  // most recently used first
    std::unordered_multimap<size_t, std::list<Entry>::iterator> byHash;
    size_t budget = 96u << 20;
    size_t kept = 0;

    std::list<Entry>::iterator Find(size_t hash, std::span<const uint8_t> bytes) {
        auto [from, to] = byHash.equal_range(hash);
        for (auto it = from; it != to; ++it)
            if (std::equal(bytes.begin(), bytes.end(), it->second->bytes.begin(), it->second->bytes.end()))
                return it->second;
        return entries.end();
    }
    // The index goes first because it holds an iterator into the list, and Size is read while the
    // entry still exists.
    void Drop(std::list<Entry>::iterator entry) {
        auto [from, to] = byHash.equal_range(entry->hash);
        for (auto it = from; it != to; ++it)
            if (it->second == entry) {
                byHash.erase(it);
                break;
            }
        kept -= entry->Size();
        entries.erase(entry);
    }
    void Trim() {
        while (kept > budget && !entries.empty()) Drop(std::prev(entries.end()));
    }
};

Cache& TheCache() {
    static Cache* const cache = new Cache;  // used by workers up to the process's end
    return *cache;
}

size_t HashOf(std::span<const uint8_t> bytes) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WithinLimits(const image::Image& image, size_t inputBytes, const image::Limits& limits) {
    return inputBytes <= limits.maxInputBytes && image.width <= limits.maxWidth && image.height <= limits.maxHeight &&
           image.rgba.size() <= limits.maxPixelBytes;
}

}  // namespace

Result<DecodedPicture> DecodePicture(std::span<const uint8_t> bytes, const image::Limits& limits, bool withDrawForm) {
    Cache& cache = TheCache();
    const size_t hash = HashOf(bytes);
    DecodedPicture found;
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.Find(hash, bytes); it != cache.entries.end()) {
            // splice moves the node without invalidating iterators, so the one in byHash stays
            // good.
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            // Copies shared pointers, so the pixels outlive an entry dropped later.
            found = it->picture;
        }
    }
    // A hit under tighter limits fails as decoding would have.
    if (found.image && !WithinLimits(*found.image, bytes.size(), limits)) found = {};
    // Also true for a hit discarded above; decoding again then yields the error for these limits.
    const bool fresh = !found.image;
    if (fresh) {
        auto decoded = image::Decode(bytes, limits);
        if (!decoded.ok()) return Fail(decoded.error());
        found.image = std::make_shared<const image::Image>(std::move(decoded).value());
    }
    const bool madeDrawForm = withDrawForm && !found.drawForm;
    if (madeDrawForm) found.drawForm = Premultiplied(found.image->rgba);
    if (!fresh && !madeDrawForm) return found;

    // Kept (or its draw form added) for the next asking.
    std::lock_guard lock(cache.mutex);
    // Looked up again because the lock was released: another thread may have added the same bytes,
    // or trimmed the entry found earlier.
    auto it = cache.Find(hash, bytes);
    if (it == cache.entries.end()) {
        Entry entry{hash, std::vector<uint8_t>(bytes.begin(), bytes.end()), found};
        // With the starting budget of 96 MiB the bound is 24 MiB: 16 MiB of rgba plus an equally
        // large draw form counts 32 MiB and is not kept.
        if (entry.Size() > cache.budget / 4) return found;
        cache.entries.push_front(std::move(entry));
        cache.byHash.emplace(hash, cache.entries.begin());
        cache.kept += cache.entries.front().Size();
    } else if (!it->picture.drawForm && it->picture.image == found.image) {
        // Taken out at the old size and put back at the new one. The image comparison above keeps
        // a draw form from joining pixels it was not made from.
        cache.kept -= it->Size();
        it->picture.drawForm = found.drawForm;
        cache.kept += it->Size();
    }
    cache.Trim();
    return found;
}

TexturePtr TextureFromPicture(const DecodedPicture& picture, std::string name) {
    // Dereferences image, so the picture must come from a successful DecodePicture.
    return TextureFromPicture(picture, *picture.image, std::move(name));
}

TexturePtr TextureFromPicture(const DecodedPicture& picture, image::Image pixels, std::string name) {
    auto texture = TextureFromImage(std::move(pixels), std::move(name));
    texture->SetDrawReady(picture.drawForm);
    return texture;
}

namespace picture_cache {

void SetBudget(size_t decodedBytes) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.budget = decodedBytes;
    cache.Trim();
}

size_t KeptBytes() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return cache.kept;
}

void Clear() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.entries.clear();
    cache.byHash.clear();
    cache.kept = 0;
}

}  // namespace picture_cache

}  // namespace engine
