#pragma once
// SHA-512 digests (OpenSSL EVP) and the request signature built on them.
//
// Contract: Sha512Hex hashes the bytes of text as given (callers pass UTF-8) and returns 128
// lower-case hexadecimal digits in byte order. Thread-safe.
//
// Usage:
//   std::string ts = engine::TimestampText(engine::Device::Clock().Now());
//   std::string sign = engine::Sha512Hex(email + key + ts);
#include <string>
#include <string_view>

namespace engine {

std::string Sha512Hex(std::string_view text);

}  // namespace engine
