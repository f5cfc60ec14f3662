/*
 * Sends each log line to standard error and to the registered sinks, all under one mutex.
 * LogCapture is itself such a sink: it registers on construction, copies lines into its own list
 * under a second mutex, and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {
namespace {

struct Sinks {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> list;
    int nextId = 1;
};

// Built on first use, so logging also works from the initialisers of other static objects.
Sinks& GetSinks() {
    static Sinks sinks;
    return sinks;
}

std::atomic<bool> toStderr{true};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void LogAt(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    auto& sinks = GetSinks();
    // Held through all the sink calls, so lines from different threads keep one order. The mutex
    // is not recursive, so a sink must not add or remove sinks either.
    std::lock_guard lock(sinks.mutex);
    if (toStderr) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
    for (auto& [id, sink] : sinks.list) sink(line);
}

void Log(std::string_view text) { LogAt(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

int AddLogSink(LogSink sink) {
    auto& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    // Ids start at 1 and are not handed out again after a removal, so a stale id cannot remove a
    // newer sink.
    int id = sinks.nextId++;
    sinks.list.emplace_back(id, std::move(sink));
    return id;
}

void RemoveLogSink(int id) {
    auto& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    // An unknown id simply matches nothing.
    std::erase_if(sinks.list, [id](const auto& entry) { return entry.first == id; });
}

void SetLogToStderr(bool on) { toStderr = on; }

LogCapture::LogCapture() {
    sinkId_ = AddLogSink([this](const LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    });
}

// Removal waits for the sinks' mutex, so no other thread is still inside the callback, which uses
// `this`, when the members go away.
LogCapture::~LogCapture() { RemoveLogSink(sinkId_); }

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& line : lines_) out.push_back(line.text);
    return out;
}

// Takes no lock here, because Count locks the same non-recursive mutex.
bool LogCapture::Contains(std::string_view exact) const { return Count(exact) > 0; }

bool LogCapture::ContainsSubstring(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(std::string_view exact) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == exact; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
