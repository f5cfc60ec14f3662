#pragma once
// The engine's console. Lines carry a level; every line goes to each registered sink in order.
// Sinks are called on the thread that logs, under a lock, so a sink must not log itself.
//
//   engine::Log("Config received");
//   engine::LogCapture capture;            // tests: collects lines while alive
//   EXPECT_TRUE(capture.Contains("Model is null"));
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);

using LogSink = std::function<void(const LogLine&)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);
// Standard error gets every line unless switched off (tests and the host switch it off).
void SetLogToStderr(bool on);

// Collects every line logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view exact) const;           // a line equal to `exact`
    bool ContainsSubstring(std::string_view part) const;   // a line containing `part`
    int Count(std::string_view exact) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sinkId_ = 0;
};

}  // namespace engine
