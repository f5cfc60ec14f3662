/*
 * Compresses answer bodies with brotli or gzip and keeps recent results in memory. Compressed
 * looks a body up by its hash and encoding, and on a miss compresses it without holding the lock,
 * then stores it and drops the least recently used results. The map, the order list and the byte
 * total change together under one mutex. Results are shared pointers, so a dropped one stays valid
 * for a caller still holding it.
 */
#include "devserver/server/AnswerCompression.h"

#include <brotli/encode.h>
#include <xxhash.h>
#include <zlib.h>

namespace devserver {

namespace {

std::shared_ptr<const std::string> Brotli(std::string_view body) {
    std::string out(BrotliEncoderMaxCompressedSize(body.size()), '\0');
    if (out.empty()) return nullptr;  // too large to bound
    // Passed in as the buffer's capacity, handed back as the number of bytes written.
    size_t size = out.size();
    if (!BrotliEncoderCompress(AnswerCompression::kBrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                               body.size(), reinterpret_cast<const uint8_t*>(body.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return nullptr;
    out.resize(size);
    return std::make_shared<const std::string>(std::move(out));
}

// A gzip member (window bits 15 + 16), as a browser or curl decodes it.
std::shared_ptr<const std::string> Gzip(std::string_view body) {
    z_stream z{};
    if (deflateInit2(&z, AnswerCompression::kGzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return nullptr;
    std::string out(deflateBound(&z, uLong(body.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    // The cast to 32 bits loses nothing because Compressed refuses bodies over 1 GiB.
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // The whole body goes through one deflate call, so any other code means the stream is
    // incomplete.
    if (done != Z_STREAM_END) return nullptr;
    return std::make_shared<const std::string>(std::move(out));
}

}  // namespace

std::shared_ptr<const std::string> AnswerCompression::Compressed(std::string_view body, std::string_view encoding) {
    const bool brotli = encoding == "br";
    if (!brotli && encoding != "gzip") return nullptr;
    if (body.size() > (size_t(1) << 30)) return nullptr;  // zlib counts in 32 bits
    const XXH128_hash_t h = XXH3_128bits(body.data(), body.size());
    const Key key{h.high64, h.low64, brotli};
    {
        std::lock_guard lock(mutex_);
        if (auto it = kept_.find(key); it != kept_.end()) {
            // splice moves the node without invalidating iterators, so the stored `at` still
            // points to it.
            order_.splice(order_.begin(), order_, it->second.at);
            return it->second.bytes;
        }
    }
    // Outside the lock: two threads asking for the same new body at once both compress it.
    auto made = brotli ? Brotli(body) : Gzip(body);
    if (!made) return nullptr;
    std::lock_guard lock(mutex_);
    ++compressed_;
    // Another thread may have stored the same body meanwhile, and a result over the whole byte
    // limit would push out all others; both are returned but not kept.
    if (made->size() > maxBytes_ || kept_.contains(key)) return made;
    order_.push_front(key);
    kept_.emplace(key, Kept{made, order_.begin()});
    bytes_ += made->size();
    while (bytes_ > maxBytes_ || kept_.size() > maxEntries_) {
        auto last = kept_.find(order_.back());
        // The size must be subtracted before the erase, which destroys the entry it is read from.
        bytes_ -= last->second.bytes->size();
        kept_.erase(last);
        order_.pop_back();
    }
    return made;
}

uint64_t AnswerCompression::CompressCount() const {
    std::lock_guard lock(mutex_);
    return compressed_;
}

}  // namespace devserver
