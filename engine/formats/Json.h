#pragma once
// JSON records by declaration, read with simdjson's On-Demand parser straight into the record.
//
// Contract:
// - A record lists its fields once, in a static Fields() returning a tuple of Field(name, member).
//   Member types: std::string, int32_t, double, float, bool, another record, std::vector of any
//   of these. At most 64 fields per record.
// - Keys match field names exactly (after unescaping). Unknown keys are ignored. A missing key
//   leaves the field as the record was constructed. A value of the wrong type (null included)
//   leaves that field as it was and the rest of the document still reads; a wrong-typed list
//   element becomes a default element. When a key repeats, the last value of the right type wins.
// - Parse() result: Status::Ok with the record; Status::Empty for a text that is empty or only
//   white space ("no record"); Status::Invalid for anything that is not JSON (every value is
//   checked, the ignored ones too), a root that is not an object, a text over Limits::maxBytes or
//   nesting deeper than Limits::maxDepth.
// - ParseInto() reads into an existing record and reuses its storage (strings, lists and their
//   elements): the result is the same as Parse() into a fresh record. On Invalid the record is left
//   half-read, so a caller that must keep its last good record parses into a spare and swaps.
// - Thread-safe: each thread keeps its own parser and input buffer.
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
//   if (parsed.ok()) Use(parsed.value());
//   else if (parsed.empty()) engine::Log("Model is null");
//
//   Feed spare;                                   // refreshed many times
//   if (engine::json::ParseInto(text, spare).ok()) std::swap(current, spare);
#include <array>
#include <bit>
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

#include "engine/formats/JsonRecord.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::json {

namespace detail {

namespace od = simdjson::ondemand;
using Value = od::value;

// Where a walk through the document stands: its depth and the first error that stops it.
struct Cursor {
    size_t depth = 1;  // the root object
    size_t maxDepth = 64;
    simdjson::error_code error = simdjson::SUCCESS;

    bool Fail(simdjson::error_code e) {
        if (!error) error = e;
        return false;
    }
    bool Enter() { return ++depth <= maxDepth || Fail(simdjson::DEPTH_ERROR); }
    void Leave() { --depth; }
};

// What reading one value did. Left: the value was well-formed but of another type, and was passed.
enum class Outcome { Taken, Left, Stop };

// Passes over a value nobody reads, checking that it is well-formed JSON. false: the walk stops.
bool Skip(Value& v, Cursor& c);

// Starts the calling thread's parser on a copy of text; doc stays valid until its next call.
Status Begin(std::string_view text, const Limits& limits, od::document& doc, std::string& error);
// Checks that nothing but white space follows the root and turns a stopped walk into its message.
Status Finish(od::document& doc, bool walked, const Cursor& c, std::string& error);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
const T& Defaults() {
    static const T value{};
    return value;
}

constexpr size_t KeyHash(std::string_view k) {
    const size_t n = k.size();
    if (n == 0) return 0;
    return n * 0x9E37u ^ size_t(uint8_t(k[0])) * 0x2F1u ^ size_t(uint8_t(k[n - 1])) * 0x1Fu ^
           size_t(uint8_t(k[n / 2])) * 0x3B5u;
}

// Always inlined: a value whose address escapes into a call costs a store-forwarding stall.
#define QV_JSON_INLINE [[gnu::always_inline]] inline

template <class T>
QV_JSON_INLINE Outcome Read(Value& v, T& out, Cursor& c);

// The key as it stands in the text (it ends at its closing quote: the input is checked and padded),
// unescaped only when it holds an escape.
inline bool KeyOf(od::field& f, std::string_view& key, Cursor& c) {
    const char* p = f.key().raw();
    size_t n = 0;
    while (p[n] != '"' && p[n] != '\\') ++n;
    if (p[n] == '"') {
        key = std::string_view(p, n);
        return true;
    }
    if (auto err = f.unescaped_key().get(key)) return c.Fail(err);
    return true;
}

// The number of bytes before the first quote or backslash, sixteen at a time. Reading past the
// string's end stays within the text and its padding.
QV_JSON_INLINE size_t PlainLength(const char* p) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    for (size_t n = 0;; n += 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
        const int hit = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, quote), _mm_cmpeq_epi8(w, backslash)));
        if (hit) return n + size_t(std::countr_zero(unsigned(hit)));
    }
#else
    size_t n = 0;
    while (p[n] != '"' && p[n] != '\\') ++n;
    return n;
#endif
}

// Field names are short: a plain loop beats a call to memcmp.
constexpr bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A record's field table, built at compile time: the key's hash picks a slot (open addressing),
// one comparison confirms it, and the slot's reader writes the member.
template <class T>
struct FieldTable {
    static constexpr auto fields = T::Fields();
    static constexpr size_t count = std::tuple_size_v<std::remove_const_t<decltype(fields)>>;
    static_assert(count <= 64, "engine::json: at most 64 fields per record");
    static constexpr size_t slotCount = std::bit_ceil(count * 2 + 2);

    using Resetter = void (*)(T&);

    template <size_t I>
    QV_JSON_INLINE static Outcome ReadField(Value& v, T& out, Cursor& c) {
        return Read(v, out.*(std::get<I>(fields).member), c);
    }
    template <size_t I>
    static void ResetField(T& out) {
        constexpr auto member = std::get<I>(fields).member;
        out.*member = Defaults<T>().*member;  // copy-assigning keeps the member's storage
    }

    template <size_t... I>
    static constexpr auto Names(std::index_sequence<I...>) {
        return std::array<std::string_view, count>{std::get<I>(fields).name...};
    }
    template <size_t... I>
    static constexpr auto Resetters(std::index_sequence<I...>) {
        return std::array<Resetter, count>{&ResetField<I>...};
    }
    static constexpr std::array<std::string_view, count> names = Names(std::make_index_sequence<count>{});
    static constexpr std::array<Resetter, count> resetters = Resetters(std::make_index_sequence<count>{});

    static constexpr std::array<int8_t, slotCount> slots = [] {
        std::array<int8_t, slotCount> s{};
        for (auto& e : s) e = -1;
        for (size_t i = 0; i < count; ++i) {
            size_t h = KeyHash(names[i]) & (slotCount - 1);
            while (s[h] >= 0) h = (h + 1) & (slotCount - 1);
            s[h] = int8_t(i);
        }
        return s;
    }();

    // A switch on the index rather than a table of pointers, so that each member's reader inlines.
    template <size_t... I>
    static Outcome DispatchAt(size_t i, Value& v, T& out, Cursor& c, std::index_sequence<I...>) {
        Outcome o = Outcome::Left;
        (void)((i == I ? (o = ReadField<I>(v, out, c), true) : false) || ...);
        return o;
    }
    static Outcome Dispatch(size_t i, Value& v, T& out, Cursor& c) {
        return DispatchAt(i, v, out, c, std::make_index_sequence<count>{});
    }

    // Whether the key at raw (just past its opening quote) is field I's name. Reading name + 1
    // bytes stays inside the text and its padding, as the key lies within the text.
    template <size_t I>
    QV_JSON_INLINE static bool Matches(const char* raw) {
        constexpr std::string_view name = std::get<I>(fields).name;
        if constexpr (name.size() + 1 >= simdjson::SIMDJSON_PADDING) {
            return false;
        } else {
            return __builtin_memcmp(raw, name.data(), name.size()) == 0 && raw[name.size()] == '"';
        }
    }
    template <size_t... I>
    QV_JSON_INLINE static bool MatchesAt(size_t i, const char* raw, std::index_sequence<I...>) {
        bool hit = false;
        (void)((i == I ? (hit = Matches<I>(raw), true) : false) || ...);
        return hit;
    }
    QV_JSON_INLINE static bool MatchesAt(size_t i, const char* raw) {
        return MatchesAt(i, raw, std::make_index_sequence<count>{});
    }

    static int Find(std::string_view key) {
        for (size_t h = KeyHash(key) & (slotCount - 1);; h = (h + 1) & (slotCount - 1)) {
            int i = slots[h];
            if (i < 0 || SameKey(names[size_t(i)], key)) return i;
        }
    }
};

// Reads an object into out; fields it did not set go back to their defaults.
template <class T>
bool ReadObject(od::object obj, T& out, Cursor& c) {
    using Table = FieldTable<T>;
    uint64_t seen = 0;
    // Writers mostly keep the declared order: the next field's name is tried first, in place.
    size_t expected = 0;
    for (auto entry : obj) {
        if (auto err = entry.error()) return c.Fail(err);
        od::field& f = entry.value_unsafe();  // a reference: copying the field out costs a stall
        Value& v = f.value();
        int i;
        if (expected < Table::count && Table::MatchesAt(expected, f.key().raw())) {
            i = int(expected);
        } else {
            std::string_view key;
            if (!KeyOf(f, key, c)) return false;
            i = Table::Find(key);
        }
        if (i < 0) {
            if (!Skip(v, c)) return false;
            continue;
        }
        Outcome o = Table::Dispatch(size_t(i), v, out, c);
        if (o == Outcome::Stop) return false;
        if (o == Outcome::Taken) seen |= uint64_t(1) << i;
        expected = size_t(i) + 1;
    }
    if (c.error) return false;
    for (size_t i = 0; i < Table::count; ++i)
        if (!(seen >> i & 1)) Table::resetters[i](out);
    return true;
}

// A value of the wrong type: pass over it (checking it), leave the field.
QV_JSON_INLINE Outcome Pass(Value& v, Cursor& c) { return Skip(v, c) ? Outcome::Left : Outcome::Stop; }

QV_JSON_INLINE Outcome Failed(simdjson::error_code err, Value& v, Cursor& c) {
    if (err == simdjson::INCORRECT_TYPE) return Pass(v, c);
    c.Fail(err);
    return Outcome::Stop;
}

template <class T>
QV_JSON_INLINE Outcome Read(Value& v, T& out, Cursor& c) {
    if constexpr (std::is_same_v<T, std::string>) {
        // A string without escapes is copied from the text itself; only escapes need unescaping.
        const char* token = v.raw_json_token().data();
        if (*token != '"') return Pass(v, c);
        const char* chars = token + 1;
        const size_t n = PlainLength(chars);
        if (chars[n] == '"') {
            od::raw_json_string consumed;
            if (auto err = v.get_raw_json_string().get(consumed)) return Failed(err, v, c);
            out.assign(chars, n);
            return Outcome::Taken;
        }
        std::string_view s;
        if (auto err = v.get_string().get(s)) return Failed(err, v, c);
        out.assign(s.data(), s.size());
        return Outcome::Taken;
    } else if constexpr (std::is_same_v<T, bool>) {
        bool b;
        if (auto err = v.get_bool().get(b)) return Failed(err, v, c);
        out = b;
        return Outcome::Taken;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        od::json_type type;
        if (auto err = v.type().get(type)) return Failed(err, v, c);
        if (type != od::json_type::number) return Pass(v, c);
        od::number n;
        if (auto err = v.get_number().get(n)) return Failed(err, v, c);
        switch (n.get_number_type()) {
            case od::number_type::signed_integer: {
                int64_t i = n.get_int64();
                if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
                    return Outcome::Left;
                out = int32_t(i);
                return Outcome::Taken;
            }
            case od::number_type::floating_point_number: {
                double d = n.get_double();
                if (d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
                    d > std::numeric_limits<int32_t>::max())
                    return Outcome::Left;
                out = int32_t(d);
                return Outcome::Taken;
            }
            default: return Outcome::Left;  // unsigned: always above the int32 range
        }
    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
        od::json_type type;
        if (auto err = v.type().get(type)) return Failed(err, v, c);
        if (type != od::json_type::number) return Pass(v, c);
        // Through get_number, which refuses an integer beyond 64 bits as the full parse does.
        od::number n;
        if (auto err = v.get_number().get(n)) return Failed(err, v, c);
        out = T(n.as_double());
        return Outcome::Taken;
    } else if constexpr (Record<T>) {
        od::object obj;
        if (auto err = v.get_object().get(obj)) return Failed(err, v, c);
        if (!c.Enter()) return Outcome::Stop;
        if (!ReadObject(obj, out, c)) return Outcome::Stop;
        c.Leave();
        return Outcome::Taken;
    } else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        od::array arr;
        if (auto err = v.get_array().get(arr)) return Failed(err, v, c);
        if (!c.Enter()) return Outcome::Stop;
        // Elements are read in place over the ones already there, so a refresh reuses them.
        size_t n = 0;
        for (auto entry : arr) {
            if (auto err = entry.error()) {
                c.Fail(err);
                return Outcome::Stop;
            }
            od::value& item = entry.value_unsafe();
            if (n == out.size()) out.emplace_back();
            Outcome o = Read(item, out[n], c);
            if (o == Outcome::Stop) return Outcome::Stop;
            if (o == Outcome::Left) out[n] = Defaults<Item>();
            ++n;
        }
        if (c.error) return Outcome::Stop;
        out.resize(n);
        c.Leave();
        return Outcome::Taken;
    } else {
        static_assert(sizeof(T) == 0, "engine::json: unsupported field type");
    }
}

#undef QV_JSON_INLINE

}  // namespace detail

template <Record T>
ParseStatus ParseInto(std::string_view text, T& out, const Limits& limits = {}) {
    std::string error;
    detail::od::document doc;
    Status status = detail::Begin(text, limits, doc, error);
    if (status != Status::Ok) return ParseStatus(status, std::move(error));
    detail::Cursor cursor;
    cursor.maxDepth = limits.maxDepth;
    detail::od::object obj;
    bool walked = false;
    if (auto err = doc.get_object().get(obj)) {
        if (err == simdjson::INCORRECT_TYPE) return ParseStatus(Status::Invalid, "the document is not a JSON object");
        cursor.Fail(err);
    } else {
        walked = detail::ReadObject(obj, out, cursor);
    }
    status = detail::Finish(doc, walked, cursor, error);
    return ParseStatus(status, std::move(error));
}

template <Record T>
ParseResult<T> Parse(std::string_view text, const Limits& limits = {}) {
    T value{};
    ParseStatus s = ParseInto(text, value, limits);
    if (s.status() == Status::Invalid) value = T{};
    return ParseResult<T>(std::move(s), std::move(value));
}

}  // namespace engine::json
