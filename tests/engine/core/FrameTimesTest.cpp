// The figures a run's summary gives for its frames: median, 99th percentile by nearest rank,
// the largest, and the frames that missed 60 Hz and 30 Hz.
#include <gtest/gtest.h>

#include "engine/core/FrameTimes.h"

namespace {

TEST(FrameTimes, NoFramesGiveZeros) {
    auto s = engine::FrameTimes{}.Summary();
    EXPECT_EQ(s.frames, 0);
    EXPECT_EQ(s.maxMs, 0);
}

TEST(FrameTimes, PercentilesAndMissedBudgets) {
    struct Case {
        std::vector<double> ms;
        double median, p99, max;
        long long over60, over30;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);  // 1..100 ms
    const Case cases[] = {
        {{5}, 5, 5, 5, 0, 0},
        {{4, 2}, 3, 4, 4, 0, 0},
        {{16.6, 16.7, 33.0, 33.1}, 24.85, 33.1, 33.1, 3, 1},  // 16.67 and 33 are within budget
        {hundred, 50.5, 99, 100, 84, 67},
    };
    for (const auto& c : cases) {
        engine::FrameTimes t;
        for (double ms : c.ms) t.Add(ms / 1000);
        auto s = t.Summary();
        EXPECT_EQ(s.frames, (long long)c.ms.size());
        EXPECT_NEAR(s.medianMs, c.median, 1e-9);
        EXPECT_NEAR(s.p99Ms, c.p99, 1e-9);
        EXPECT_NEAR(s.maxMs, c.max, 1e-9);
        EXPECT_EQ(s.over60Hz, c.over60);
        EXPECT_EQ(s.over30Hz, c.over30);
    }
}

}  // namespace
