#pragma once
// The reference workload of the benchmarks: copying one 1080 x 1920 RGBA frame, whose time follows
// how loaded the machine's memory is. The median of `copies` copies after `warm` unmeasured ones,
// in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace benchbase {

inline double MedianFrameCopyMs(int copies, int warm) {
    constexpr size_t kBytes = size_t(1080) * 1920 * 4;
    std::vector<unsigned char> from(kBytes, 1), to(kBytes, 2);
    std::vector<double> ms;
    for (int i = 0; i < warm + copies; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), kBytes);
        const auto end = std::chrono::steady_clock::now();
        from[size_t(i) * 4096 % kBytes] ^= to[kBytes - 1 - size_t(i)];  // keeps the copies
        if (i >= warm) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ptrdiff_t(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace benchbase
