#include "engine/formats/Sha512.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

std::string Sha512Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha512(), nullptr) != 1)
        throw std::runtime_error("SHA-512 digest failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out(size_t(length) * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    return out;
}

}  // namespace engine
