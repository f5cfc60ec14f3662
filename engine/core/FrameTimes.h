#pragma once
// Durations of frames (each Engine::Step, wall-clock) and what a person reads from them: count,
// median, 99th percentile, maximum, and how many missed 60 Hz (16.67 ms) and 30 Hz (33 ms).
// Keeps every sample (8 bytes a frame: an hour at 60 fps is under 2 MB).
//
//   engine::FrameTimes times;
//   times.Add(0.004);
//   auto s = times.Summary();   // s.medianMs, s.p99Ms, s.over60Hz ...
#include <cstddef>
#include <vector>

namespace engine {

class FrameTimes {
public:
    static constexpr double k60HzMs = 1000.0 / 60.0;
    static constexpr double k30HzMs = 33.0;

    struct Stats {
        long long frames = 0;
        double totalSeconds = 0;   // sum of the samples
        double medianMs = 0, p99Ms = 0, maxMs = 0;
        long long over60Hz = 0;    // frames longer than 16.67 ms
        long long over30Hz = 0;    // frames longer than 33 ms
    };

    void Add(double seconds) { samples_.push_back(seconds); }
    void Clear() { samples_.clear(); }
    size_t size() const { return samples_.size(); }
    Stats Summary() const;

private:
    std::vector<double> samples_;
};

}  // namespace engine
