#pragma once
// SHA-512 digests (OpenSSL EVP) and the request signature built on them.
//
// Contract: Sha512Hex hashes the bytes of text as given (callers pass UTF-8) and returns 128
// lower-case hexadecimal digits in byte order. The overload with parts hashes them in order as
// one text, without joining them first: Sha512Hex({a, b}) == Sha512Hex(a + b).
// Thread-safe: the digest is fetched from OpenSSL once, and each thread keeps its own context.
//
// Usage:
//   std::string ts = engine::TimestampText(engine::Device::Clock().Now());
//   std::string sign = engine::Sha512Hex({email, key, ts});
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string Sha512Hex(std::string_view text);
std::string Sha512Hex(std::initializer_list<std::string_view> parts);
std::string Sha512Hex(std::span<const std::string_view> parts);

}  // namespace engine
