#include "engine/device/DeviceIdentity.h"

#include <openssl/rand.h>

#include <random>

#include "engine/base/Files.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool Valid(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

std::string DeviceIdentity::Get(const std::filesystem::path& dataFolder) {
    auto file = dataFolder / "device_id";
    auto existing = ReadTextFile(file);
    if (existing.ok()) {
        std::string id = std::move(existing).value();
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
        if (Valid(id)) return id;
    }
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        id.push_back(hex[b >> 4]);
        id.push_back(hex[b & 15]);
    }
    Status written = WriteFileAtomically(file, id + "\n");
    // The caller keeps the identifier for the run; the next start reads the file again and, while
    // it is still missing, tries the write once more.
    if (!written.ok())
        LogError("Device identity " + file.string() + " could not be saved (" + written.error() +
                 "); this run keeps it in memory and the next start tries again");
    return id;
}

}  // namespace engine
