/*
 * Turns a clock time into the decimal text of its Unix seconds, as TimestampText prints the number
 * UnixSeconds has already brought into range.
 */
#include "engine/formats/Timestamp.h"

#include <limits>

namespace engine {

int32_t UnixSeconds(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    auto seconds = duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();  // toward 0
    // Compared in the wide type, before the cast could wrap: 2147483648 gives 2147483647.
    if (seconds > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (seconds < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(seconds);
}

std::string TimestampText(std::chrono::system_clock::time_point when) {
    return std::to_string(UnixSeconds(when));
}

}  // namespace engine
