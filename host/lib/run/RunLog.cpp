/*
 * Writes engine log lines to a file and counts them while a RunLog exists. The constructor
 * registers a sink that calls Write, the destructor removes it, and one mutex covers the file and
 * the counts because lines and counts() may come from different threads.
 */
#include "host/lib/run/RunLog.h"

#include <cstdio>

namespace qorvote::host {

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

engine::Result<std::unique_ptr<RunLog>> RunLog::Open(const std::filesystem::path& file,
                                                     const std::atomic<double>& time) {
    std::ofstream out(file);
    if (!out) return engine::Fail("cannot write " + file.string());
    // The constructor is private, so make_unique cannot reach it. The log keeps only a reference
    // to time, so the atomic must outlive it.
    return std::unique_ptr<RunLog>(new RunLog(std::move(out), time));
}

RunLog::RunLog(std::ofstream out, const std::atomic<double>& time) : out_(std::move(out)), time_(time) {
    sink_ = engine::AddLogSink([this](const engine::LogLine& line) { Write(line); });
}

RunLog::~RunLog() { engine::RemoveLogSink(sink_); }

RunLog::Counts RunLog::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void RunLog::Write(const engine::LogLine& line) {
    std::lock_guard lock(mutex_);
    const char* level = line.level == engine::LogLevel::Error     ? "error: "
                        : line.level == engine::LogLevel::Warning ? "warning: "
                                                                  : "";
    out_ << "[" << Fixed(time_.load(), 3) << "] " << level << line.text << "\n";
    // Flushed per line so that lines already logged survive a crash of the process.
    out_.flush();
    ++counts_.lines;
    if (line.level == engine::LogLevel::Warning) ++counts_.warnings;
    if (line.level == engine::LogLevel::Error) ++counts_.errors;
    counts_.last = std::string(level) + line.text;
}

}  // namespace qorvote::host
