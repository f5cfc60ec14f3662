#pragma once
// The device's unique identifier: 32 lower-case hex digits from the system's random source,
// made on first use and kept in the file "device_id" of the data folder, so it stays the same
// across runs. A file that does not hold a valid identifier is replaced by a new one. When the
// file cannot be written the new identifier is still returned and the failure is logged with its
// cause; Device::UniqueIdentifier keeps it for the rest of the run, so it is logged once.
//
//   std::string id = engine::DeviceIdentity::Get(dataFolder);
#include <filesystem>
#include <string>

namespace engine {

class DeviceIdentity {
public:
    static std::string Get(const std::filesystem::path& dataFolder);
};

}  // namespace engine
