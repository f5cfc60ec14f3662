#pragma once
// A 128-bit content hash as the manifest writes it: 32 lower-case hex digits, high 64 bits first.
// The zero hash stands for "no hash" (an archive the manifest does not list).
//
//   auto h = engine::Hash128::Parse("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
//   if (h && h->IsValid()) Use(h->ToString());
//   engine::Hash128Stream s; s.Update(piece1); s.Update(piece2); bool same = s.Digest() == *h;
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct Hash128 {
    uint64_t high = 0;
    uint64_t low = 0;

    bool IsValid() const { return high != 0 || low != 0; }
    std::string ToString() const;
    // Exactly 32 hex digits (either case); anything else is nullopt.
    static std::optional<Hash128> Parse(std::string_view text);
    // The content hash of bytes, as the manifest gives it (XXH3-128, seed 0).
    static Hash128 Of(std::span<const uint8_t> bytes);

    bool operator==(const Hash128&) const = default;
};

// The same hash over bytes that come in pieces (a download as it arrives).
class Hash128Stream {
public:
    Hash128Stream();
    ~Hash128Stream();
    Hash128Stream(const Hash128Stream&) = delete;
    Hash128Stream& operator=(const Hash128Stream&) = delete;

    void Update(std::span<const uint8_t> bytes);
    Hash128 Digest() const;

private:
    void* state_;  // XXH3_state_t
};

}  // namespace engine
