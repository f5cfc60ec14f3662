#pragma once
// Compressed answer bodies for clients that accept them, made once per distinct body.
//
// Contract:
// - Compressed(body, encoding) is the body in that encoding ("br" or "gzip"), decoding to exactly
//   the body; nullptr when it could not be made. Brotli is made at a middle quality (a dynamic
//   answer is compressed while the client waits: the library's fixed top quality took a second of
//   a core for a large feed), gzip at zlib's default level.
// - The same body in the same encoding is compressed once: results are kept by the body's
//   content hash, the least recently used dropped past the byte and entry limits. Thread-safe.
//
//   AnswerCompression compression;
//   if (auto packed = compression.Compressed(body, "br")) Send(*packed);
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace devserver {

class AnswerCompression {
public:
    static constexpr int kBrotliQuality = 5;
    static constexpr int kGzipLevel = 6;

    explicit AnswerCompression(size_t maxBytes = 32u << 20, size_t maxEntries = 512)
        : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

    std::shared_ptr<const std::string> Compressed(std::string_view body, std::string_view encoding);

    // How many bodies were compressed (not taken from the kept ones) since the start.
    uint64_t CompressCount() const;

private:
    struct Key {
        uint64_t high = 0, low = 0;
        bool brotli = false;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return size_t(k.low ^ (k.high * 31) ^ uint64_t(k.brotli)); }
    };
    using Order = std::list<Key>;  // most recently used first
    struct Kept {
        std::shared_ptr<const std::string> bytes;
        Order::iterator at;
    };

    size_t maxBytes_;
    size_t maxEntries_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, Kept, KeyHash> kept_;
    Order order_;
    size_t bytes_ = 0;
    uint64_t compressed_ = 0;
};

}  // namespace devserver
