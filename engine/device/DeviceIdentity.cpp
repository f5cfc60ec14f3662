#include "engine/device/DeviceIdentity.h"

#include <openssl/rand.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/device/Storage.h"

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
    auto existing = Storage::ReadFile(file);
    if (existing.ok()) {
        std::string id(existing.value().begin(), existing.value().end());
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
    std::string line = id + "\n";
    Status written = Storage::WriteFileAtomically(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
    // The caller keeps the identifier for the run; the next start reads the file again and, while
    // it is still missing, tries the write once more.
    if (!written.ok())
        LogError("Device identity " + file.string() + " could not be saved (" + written.error() +
                 "); this run keeps it in memory and the next start tries again");
    return id;
}

}  // namespace engine
