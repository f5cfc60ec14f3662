#pragma once
// The module's log during a run: every line into <out>/module.log with its time, and the counts
// and last line for the status and the summary. Lines may come from any thread.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Result.h"
#include "engine/core/Log.h"

namespace qorvote::host {

class RunLog {
public:
    // Starts taking the engine's log lines; `time` is the engine time written in front of each.
    static engine::Result<std::unique_ptr<RunLog>> Open(const std::filesystem::path& file,
                                                        const std::atomic<double>& time);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    struct Counts {
        int lines = 0, warnings = 0, errors = 0;
        std::string last;
    };
    Counts counts() const;

private:
    RunLog(std::ofstream out, const std::atomic<double>& time);
    void Write(const engine::LogLine& line);

    std::ofstream out_;
    const std::atomic<double>& time_;
    mutable std::mutex mutex_;
    Counts counts_;
    int sink_ = 0;
};

// Seconds with a fixed number of decimals ("1.250").
std::string Fixed(double v, int decimals);

}  // namespace qorvote::host
