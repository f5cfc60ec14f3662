#include "engine/formats/Sha512.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {

// EVP_sha512() looks the digest up in the provider store on every use; one fetch serves all.
const EVP_MD* Sha512() {
    static const std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> md(EVP_MD_fetch(nullptr, "SHA512", nullptr),
                                                                     EVP_MD_free);
    if (!md) throw std::runtime_error("SHA-512 is not available");
    return md.get();
}

EVP_MD_CTX* ThreadContext() {
    thread_local const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                                  EVP_MD_CTX_free);
    if (!ctx) throw std::runtime_error("SHA-512 context not available");
    return ctx.get();
}

template <class Parts>
std::string Digest(const Parts& parts) {
    EVP_MD_CTX* ctx = ThreadContext();
    if (EVP_DigestInit_ex(ctx, Sha512(), nullptr) != 1) throw std::runtime_error("SHA-512 digest failed");
    for (std::string_view part : parts)
        if (EVP_DigestUpdate(ctx, part.data(), part.size()) != 1) throw std::runtime_error("SHA-512 digest failed");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &length) != 1) throw std::runtime_error("SHA-512 digest failed");
    // Two digits a byte from one table: half the loads and stores of a digit at a time, which
    // was a fifth of a short text's signing.
    static constexpr auto pairs = [] {
        std::array<char, 512> t{};
        constexpr char hex[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) t[size_t(2 * b)] = hex[b >> 4], t[size_t(2 * b + 1)] = hex[b & 15];
        return t;
    }();
    char text[2 * EVP_MAX_MD_SIZE];
    for (unsigned int i = 0; i < length; ++i) std::memcpy(text + 2 * i, &pairs[size_t(digest[i]) * 2], 2);
    return std::string(text, size_t(length) * 2);
}

}  // namespace

std::string Sha512Hex(std::string_view text) { return Digest(std::initializer_list<std::string_view>{text}); }

std::string Sha512Hex(std::initializer_list<std::string_view> parts) { return Digest(parts); }

std::string Sha512Hex(std::span<const std::string_view> parts) { return Digest(parts); }

}  // namespace engine
