#pragma once
// JSON records by declaration, read with simdjson.
//
// Contract:
// - A record lists its fields once, in a static Fields() returning a tuple of Field(name, member).
//   Member types: std::string, int32_t, double, float, bool, another record, std::vector of any
//   of these.
// - Keys match field names exactly. Unknown keys are ignored. A missing key leaves the field as the
//   record was constructed. A value of the wrong type (null included) leaves that field as it was
//   and the rest of the document still reads; a wrong-typed list element becomes a default element.
// - Parse() result: Status::Ok with the record; Status::Empty for a text that is empty or only
//   white space ("no record"); Status::Invalid for anything that is not JSON, a root that is not an
//   object, a text over Limits::maxBytes or nesting deeper than Limits::maxDepth.
// - Thread-safe: each thread keeps its own parser.
//
// Usage:
//   struct Endpoints {
//       std::string mainData;
//       int32_t retries = 3;
//       static constexpr auto Fields() {
//           using engine::json::Field;
//           return std::tuple{Field("mainData", &Endpoints::mainData),
//                             Field("retries", &Endpoints::retries)};
//       }
//   };
//   auto parsed = engine::json::Parse<Endpoints>(text);
//   if (parsed.ok()) Use(parsed.value);
//   else if (parsed.empty()) engine::Log("Model is null");
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <simdjson.h>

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

template <class T>
struct ParseResult {
    Status status = Status::Invalid;
    T value{};
    std::string error;  // why the text was Invalid; empty otherwise

    bool ok() const { return status == Status::Ok; }
    bool empty() const { return status == Status::Empty; }
};

namespace detail {

// Parses text into the calling thread's parser; root stays valid until the next call on this thread.
Status ParseRoot(std::string_view text, const Limits& limits, simdjson::dom::element& root,
                 std::string& error);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
bool Read(simdjson::dom::element e, T& out);

template <class T>
void ReadObject(simdjson::dom::object obj, T& out) {
    constexpr auto fields = T::Fields();
    for (simdjson::dom::key_value_pair member : obj) {
        std::string_view key = member.key;  // named, not bound: lambdas may not capture bindings
        simdjson::dom::element value = member.value;
        std::apply(
            [&](const auto&... f) {
                ((key == f.name ? (Read(value, out.*(f.member)), true) : false) || ...);
            },
            fields);
    }
}

template <class T>
bool Read(simdjson::dom::element e, T& out) {
    using simdjson::dom::element_type;
    if constexpr (std::is_same_v<T, std::string>) {
        std::string_view s;
        if (e.get_string().get(s)) return false;
        out.assign(s.data(), s.size());
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        bool b;
        if (e.get_bool().get(b)) return false;
        out = b;
        return true;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        switch (e.type()) {
            case element_type::INT64: {
                int64_t v = int64_t(e);
                if (v < std::numeric_limits<int32_t>::min() ||
                    v > std::numeric_limits<int32_t>::max())
                    return false;
                out = int32_t(v);
                return true;
            }
            case element_type::UINT64: return false;  // always above the int32 range
            case element_type::DOUBLE: {
                double d = double(e);
                if (d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
                    d > std::numeric_limits<int32_t>::max())
                    return false;
                out = int32_t(d);
                return true;
            }
            default: return false;
        }
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        double d;
        if (e.get_double().get(d)) return false;
        out = T(d);
        return true;
    } else if constexpr (Record<T>) {
        simdjson::dom::object obj;
        if (e.get_object().get(obj)) return false;
        ReadObject(obj, out);
        return true;
    } else if constexpr (IsVector<T>::value) {
        simdjson::dom::array arr;
        if (e.get_array().get(arr)) return false;
        T items;
        items.reserve(arr.size());
        for (simdjson::dom::element item : arr) Read(item, items.emplace_back());
        out = std::move(items);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "engine::json: unsupported field type");
    }
}

}  // namespace detail

template <Record T>
ParseResult<T> Parse(std::string_view text, const Limits& limits = {}) {
    ParseResult<T> result;
    simdjson::dom::element root;
    result.status = detail::ParseRoot(text, limits, root, result.error);
    if (result.status != Status::Ok) return result;
    simdjson::dom::object obj;
    if (root.get_object().get(obj)) {
        result.status = Status::Invalid;
        result.error = "the document is not a JSON object";
        return result;
    }
    detail::ReadObject(obj, result.value);
    return result;
}

}  // namespace engine::json
