#pragma once
// Outcome of a device operation that can fail: a value, or an error text for the caller to log.
//
//   engine::IoResult<std::string> text = storage.LoadText("targets");
//   if (!text.ok()) engine::Log(text.error);
#include <string>
#include <utility>

namespace engine {

struct IoStatus {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    static IoStatus Fail(std::string text) { return IoStatus{std::move(text)}; }
};

template <class T>
struct IoResult {
    T value{};
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    static IoResult Fail(std::string text) {
        IoResult r;
        r.error = std::move(text);
        return r;
    }
};

}  // namespace engine
