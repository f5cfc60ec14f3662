#pragma once
// The request timestamp "ts": whole seconds since 1970-01-01 00:00:00 UTC.
//
// Contract: the seconds are cut toward zero and held as a signed 32-bit integer (a time outside
// that range clamps to its ends rather than wrapping); TimestampText writes them in decimal with no
// sign for times after 1970, no leading zeros and no separators.
//
// Usage:
//   std::string ts = engine::TimestampText(engine::Device::WallClock().Now());
#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

int32_t UnixSeconds(std::chrono::system_clock::time_point when);
std::string TimestampText(std::chrono::system_clock::time_point when);

}  // namespace engine
