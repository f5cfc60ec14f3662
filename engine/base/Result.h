#pragma once
// The outcome of an operation that can fail: a value, or an error message for the caller to log
// or show. Ordinary failures (a missing file, a refused request, bad input) come back this way;
// exceptions are kept for programming errors.
//
// Contract: a Result is either ok (value() holds the value) or failed (error() holds a non-empty
// message). value() on a failed result is a programming error (asserted; it throws
// std::logic_error). Result<void> carries no value. engine::Fail(message) converts to any Result,
// so a function returns its value or `engine::Fail(...)` alike. An empty message becomes
// "unknown error", so a failure can never read as success.
//
//   engine::Result<std::string> LoadText(const std::string& name) {
//       if (!Exists(name)) return engine::Fail("no entry \"" + name + "\"");
//       return ReadAll(name);
//   }
//   auto text = LoadText("targets");
//   if (!text.ok()) { engine::Log(text.error()); return; }
//   Use(text.value());
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// A failure on its way into a Result of any type.
struct Failure {
    std::string message;
};

inline Failure Fail(std::string message) { return Failure{std::move(message)}; }

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
    Result(Failure failure) : error_(Checked(std::move(failure.message))) {}  // NOLINT

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The message of a failed result; empty when ok.
    const std::string& error() const { return error_; }

    T& value() & { return Get(); }
    const T& value() const& { return Get(); }
    T&& value() && { return std::move(Get()); }
    // The value, or `fallback` when failed.
    T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

    T* operator->() { return &Get(); }
    const T* operator->() const { return &Get(); }
    T& operator*() { return Get(); }
    const T& operator*() const { return Get(); }

private:
    static std::string Checked(std::string message) { return message.empty() ? "unknown error" : message; }
    T& Get() {
        if (!value_) throw std::logic_error("value() of a failed result: " + error_);
        return *value_;
    }
    const T& Get() const {
        if (!value_) throw std::logic_error("value() of a failed result: " + error_);
        return *value_;
    }

    std::optional<T> value_;
    std::string error_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;  // success
    Result(Failure failure) : error_(failure.message.empty() ? "unknown error" : std::move(failure.message)) {}  // NOLINT

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
};

// An operation that returns no value.
using Status = Result<void>;

// Success of a Status, for symmetry with Fail in functions that return one.
inline Status Ok() { return {}; }

}  // namespace engine
