#pragma once
// Faults that the server plays on request, per path, for tests of failure handling.
//
// Contract: a fault is keyed by the request path without its query ("/a/b", or a prefix written
// "/a/*"). Exact keys win over prefixes; among prefixes the longest wins. Each matching request
// uses one of the fault's `times` (negative: every request) and the fault disappears when they are
// used up. Thread-safe.
//
// Usage:
//   table.Set("/argame2/frostwings/score", {.kind = Fault::Kind::Status, .status = 503, .times = 1});
//   if (auto f = table.Take(path)) Apply(*f);
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

struct Fault {
    enum class Kind {
        Delay,     // only the delay, then the normal answer
        Status,    // the delay, then an empty answer with `status`
        Drop,      // the delay, then the connection closes before any answer
        Truncate,  // the delay, then the normal answer's headers and half of its body
        Trickle,   // the delay, then the normal answer's headers and first half at once, the rest
                   // at `bytesPerSecond` (a link that slows to a trickle half-way)
    };
    Kind kind = Kind::Delay;
    std::chrono::milliseconds delay{0};
    int status = 500;
    int bytesPerSecond = 2;
    int times = -1;
};

class FaultTable {
public:
    void Set(const std::string& path, const Fault& fault);
    // As Set, unless that would hold more than maxFaults paths: false, nothing changed.
    bool Set(const std::string& path, const Fault& fault, size_t maxFaults);
    void Clear(const std::string& path);
    void ClearAll();
    std::optional<Fault> Take(const std::string& path);

private:
    std::mutex mutex_;
    std::map<std::string, Fault> faults_;
};

}  // namespace devserver
