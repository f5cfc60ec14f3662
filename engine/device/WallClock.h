#pragma once
// The wall clock ("now", the request timestamp). Real time unless a test sets it; a set clock
// stands still until it is set or advanced again. Thread-safe.
//
//   engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(1700000000));
//   std::string ts = engine::TimestampText(engine::Device::WallClock().Now());
#include <chrono>
#include <mutex>
#include <optional>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint Now() const {
        std::lock_guard lock(mutex_);
        return fixed_ ? *fixed_ : std::chrono::system_clock::now();
    }
    void Set(TimePoint when) {
        std::lock_guard lock(mutex_);
        fixed_ = when;
    }
    void Advance(std::chrono::system_clock::duration by) {
        std::lock_guard lock(mutex_);
        fixed_ = (fixed_ ? *fixed_ : std::chrono::system_clock::now()) + by;
    }
    void UseRealTime() {
        std::lock_guard lock(mutex_);
        fixed_.reset();
    }
    static TimePoint FromUnixSeconds(long long seconds) {
        return TimePoint(std::chrono::seconds(seconds));
    }

private:
    mutable std::mutex mutex_;
    std::optional<TimePoint> fixed_;
};

}  // namespace engine
