// Worker threads: the end of a run waits for those still in flight, each up to its own limit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"

namespace {

using namespace std::chrono_literals;

struct WorkerCase {
    const char* what;
    std::chrono::milliseconds takes;   // how long the work runs
    std::chrono::milliseconds limit;   // its own time-out
    bool endedWithTheRun;
};

void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.what; }

class WorkersAtTheEnd : public ::testing::TestWithParam<WorkerCase> {};

TEST_P(WorkersAtTheEnd, TheRunWaitsUpToTheWorkersLimit) {
    const auto& c = GetParam();
    engine::SetLogToStderr(false);
    std::vector<std::string> warnings;
    int sink = engine::AddLogSink([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Warning) warnings.push_back(line.text);
    });
    auto ended = std::make_shared<std::atomic<bool>>(false);
    {
        engine::Engine run;
        engine::Workers::Start(c.limit, [ended, takes = c.takes] {
            std::this_thread::sleep_for(takes);
            *ended = true;
        });
    }  // the run ends with the worker in flight
    EXPECT_EQ(ended->load(), c.endedWithTheRun) << c.what;
    EXPECT_EQ(warnings.size(), c.endedWithTheRun ? 0u : 1u) << c.what;
    engine::RemoveLogSink(sink);
    engine::SetLogToStderr(true);
    // One left behind finishes on its own; let it, so the next test starts with none.
    for (int i = 0; i < 1000 && engine::Workers::Running() > 0; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(engine::Workers::Running(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, WorkersAtTheEnd,
                         ::testing::Values(WorkerCase{"quick", 0ms, 5000ms, true},
                                           WorkerCase{"still posting", 300ms, 5000ms, true},
                                           WorkerCase{"past its own time-out", 1500ms, 50ms, false}));

TEST(Workers, AnExceptionEndsTheWorkerWithAnErrorLine) {
    engine::SetLogToStderr(false);
    std::vector<std::string> errors;
    int sink = engine::AddLogSink([&](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
    engine::Workers::Start(1000ms, [] { throw std::runtime_error("no network"); });
    EXPECT_TRUE(engine::Workers::WaitAll());
    engine::RemoveLogSink(sink);
    engine::SetLogToStderr(true);
    EXPECT_EQ(errors, std::vector<std::string>{"worker ended with an exception: no network"});
}

}  // namespace
