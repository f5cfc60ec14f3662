#pragma once
// What a JSON record declares and what a read returns, without the parser: record headers include
// this, and only the units that parse include engine/formats/Json.h (which pulls in simdjson).
//
//   struct Endpoints {
//       std::string mainData;
//       static constexpr auto Fields() {
//           using engine::json::Field;
//           return std::tuple{Field("mainData", &Endpoints::mainData)};
//       }
//   };
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace engine::json {

template <class T, class M>
struct FieldDef {
    std::string_view name;
    M T::*member;
};

template <class T, class M>
constexpr FieldDef<T, M> Field(std::string_view name, M T::*member) {
    return {name, member};
}

template <class T>
concept Record = requires { T::Fields(); };

enum class Status { Ok, Empty, Invalid };

struct Limits {
    size_t maxBytes = 16 * 1024 * 1024;
    size_t maxDepth = 64;
};

// The outcome of a read, with the accessors of the engine's result type; a third state, empty,
// tells "no record" from a broken one.
class ParseStatus {
public:
    ParseStatus() = default;
    ParseStatus(Status status, std::string error) : status_(status), error_(std::move(error)) {}

    Status status() const { return status_; }
    bool ok() const { return status_ == Status::Ok; }
    bool empty() const { return status_ == Status::Empty; }
    // Why the text was Invalid; empty otherwise.
    const std::string& error() const { return error_; }

private:
    Status status_ = Status::Invalid;
    std::string error_;
};

// A parsed record: value() is the record when ok, a default one otherwise.
template <class T>
class ParseResult : public ParseStatus {
public:
    ParseResult(ParseStatus status, T value) : ParseStatus(std::move(status)), value_(std::move(value)) {}

    T& value() & { return value_; }
    const T& value() const& { return value_; }
    T&& value() && { return std::move(value_); }

private:
    T value_{};
};

}  // namespace engine::json
