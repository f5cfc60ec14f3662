/*
 * Reduces the stored frame durations to counts, a median, a 99th percentile and a maximum, sorting
 * a millisecond copy so the samples keep their recorded order.
 */
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameTimes::Stats FrameTimes::Summary() const {
    Stats s;
    s.frames = static_cast<long long>(samples_.size());
    if (samples_.empty()) return s;
    std::vector<double> ms(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
        s.totalSeconds += samples_[i];
        ms[i] = samples_[i] * 1000.0;
        if (ms[i] > k60HzMs) ++s.over60Hz;
        if (ms[i] > k30HzMs) ++s.over30Hz;
    }
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    s.medianMs = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    // Nearest rank: the smallest sample that at least 99% of the frames do not exceed.
    const size_t rank = static_cast<size_t>(std::ceil(0.99 * double(n)));
    // Ranks count from 1: 150 samples give ceil(148.5) = 149, so index 148 is read.
    s.p99Ms = ms[std::clamp<size_t>(rank, 1, n) - 1];
    s.maxMs = ms.back();
    return s;
}

}  // namespace engine
