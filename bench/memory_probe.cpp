// The machine's memory speed as the frames meet it: the median time, in milliseconds, to copy one
// whole 1080 x 1920 frame (8 MB, beyond a core's own cache) over 200 copies. The cores share the
// memory: work on other cores slows every frame, and this shows how much while a table is made.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

int main() {
    constexpr size_t kBytes = size_t(1080) * 1920 * 4;
    std::vector<unsigned char> from(kBytes, 1), to(kBytes, 2);
    std::vector<double> ms;
    for (int i = 0; i < 220; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), kBytes);
        const auto end = std::chrono::steady_clock::now();
        from[size_t(i) * 4096 % kBytes] ^= to[kBytes - 1 - size_t(i)];  // keeps the copies
        if (i >= 20) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    std::printf("%.3f\n", ms[ms.size() / 2]);
    return 0;
}
