#pragma once
// Secrets and digests for tests: signing keys made for the test, and SHA-512 computed with OpenSSL
// directly, independent of the code under test.
#include <openssl/evp.h>

#include <random>
#include <string>

namespace testsupport {

// 40 letters and digits, the shape of a signing key.
inline std::string RandomKey() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string key;
    for (int i = 0; i < 40; ++i) key += alphabet[rd() % 62];
    return key;
}

// Lower-case hex.
inline std::string Sha512Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha512(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace testsupport
