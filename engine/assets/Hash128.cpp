/*
 * Computes XXH3 128-bit hashes, in one call or piece by piece, and converts them to and from hex
 * text. Both ways of hashing fill high and low alike, so the same bytes give equal hashes however
 * they were split.
 */
#include "engine/assets/Hash128.h"

#include <xxhash.h>

#include <new>

namespace engine {

Hash128 Hash128::Of(std::span<const uint8_t> bytes) {
    XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
    return Hash128{h.high64, h.low64};
}

Hash128Stream::Hash128Stream() : state_(XXH3_createState()) {
    if (!state_) throw std::bad_alloc();
    XXH3_128bits_reset(static_cast<XXH3_state_t*>(state_));
}

Hash128Stream::~Hash128Stream() { XXH3_freeState(static_cast<XXH3_state_t*>(state_)); }

void Hash128Stream::Update(std::span<const uint8_t> bytes) {
    XXH3_128bits_update(static_cast<XXH3_state_t*>(state_), bytes.data(), bytes.size());
}

Hash128 Hash128Stream::Digest() const {
    XXH128_hash_t h = XXH3_128bits_digest(static_cast<const XXH3_state_t*>(state_));
    return Hash128{h.high64, h.low64};
}

std::string Hash128::ToString() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(32, '0');
    // Digit i counts from the low end of each half: i = 0 fills places 15 and 31, i = 15 fills
    // places 0 and 16.
    for (int i = 0; i < 16; ++i) {
        out[15 - i] = kDigits[(high >> (4 * i)) & 0xf];
        out[31 - i] = kDigits[(low >> (4 * i)) & 0xf];
    }
    return out;
}

std::optional<Hash128> Hash128::Parse(std::string_view text) {
    if (text.size() != 32) return std::nullopt;
    Hash128 h;
    for (size_t i = 0; i < 32; ++i) {
        char c = text[i];
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return std::nullopt;
        // The first 16 digits go to high, the rest to low. Each shifts the earlier ones up four
        // bits: "1f" gives 1, then 31.
        uint64_t& half = i < 16 ? h.high : h.low;
        half = (half << 4) | uint64_t(v);
    }
    return h;
}

}  // namespace engine
