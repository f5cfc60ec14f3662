/*
 * Holds the parts of the JSON reader that do not depend on the record type. Begin screens the text
 * and starts the parser, the templates in the header then walk the root object and call Skip for
 * values no field takes, and Finish judges how the walk ended. A Cursor carries depth and the
 * first error through the walk. The document leans on per-thread storage, so a thread can have one
 * document open at a time.
 */
#include "engine/formats/Json.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine::json::detail {

namespace {

// JSON allows just these four; std::isspace would also take a form feed or vertical tab.
bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// On-Demand reads a few bytes past the end of its input: each thread copies the text into a
// buffer of its own with that padding, grown as needed and kept.
struct PaddedBuffer {
    std::unique_ptr<char[]> bytes;
    size_t capacity = 0;

    const char* Hold(std::string_view text) {
        const size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (need > capacity) {
            // Grows by at least half to avoid frequent reallocation: from 1000, a need of 1100
            // gives 1500 and a need of 2000 gives 2000. The old bytes are not carried over, as the
            // whole text is copied in next.
            capacity = std::max(need, capacity + capacity / 2);
            bytes = std::make_unique_for_overwrite<char[]>(capacity);
        }
        std::memcpy(bytes.get(), text.data(), text.size());
        // A reused buffer may still hold the tail of an earlier, longer text here.
        std::memset(bytes.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return bytes.get();
    }
};

}  // namespace

// On-Demand checks a value only when it is read, so even unwanted scalars are parsed and dropped.
// Enter bounds the recursion: with maxDepth 2, an array inside the root passes and an array inside
// that one fails.
bool Skip(Value& v, Cursor& c) {
    od::json_type type;
    if (auto err = v.type().get(type)) return c.Fail(err);
    switch (type) {
        case od::json_type::object: {
            od::object obj;
            if (auto err = v.get_object().get(obj)) return c.Fail(err);
            if (!c.Enter()) return false;
            for (auto entry : obj) {
                if (auto err = entry.error()) return c.Fail(err);
                od::field& f = entry.value_unsafe();
                std::string_view key;
                if (auto err = f.unescaped_key().get(key)) return c.Fail(err);
                if (!Skip(f.value(), c)) return false;
            }
            c.Leave();
            return !c.error;
        }
        case od::json_type::array: {
            od::array arr;
            if (auto err = v.get_array().get(arr)) return c.Fail(err);
            if (!c.Enter()) return false;
            for (auto entry : arr) {
                if (auto err = entry.error()) return c.Fail(err);
                if (!Skip(entry.value_unsafe(), c)) return false;
            }
            c.Leave();
            return !c.error;
        }
        case od::json_type::number: {
            od::number n;
            if (auto err = v.get_number().get(n)) return c.Fail(err);
            return true;
        }
        case od::json_type::string: {
            std::string_view s;
            if (auto err = v.get_string().get(s)) return c.Fail(err);
            return true;
        }
        case od::json_type::boolean: {
            bool b;
            if (auto err = v.get_bool().get(b)) return c.Fail(err);
            return true;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (auto err = v.is_null().get(isNull)) return c.Fail(err);
            // The type is judged from the first character, so a misspelt null can reach this case
            // and must be refused.
            return isNull || c.Fail(simdjson::N_ATOM_ERROR);
        }
    }
    return c.Fail(simdjson::TAPE_ERROR);
}

Status Begin(std::string_view text, const Limits& limits, od::document& doc, std::string& error) {
    // Also true for empty text. It runs before the size check, so an overlong blank text is Empty,
    // not Invalid.
    if (std::all_of(text.begin(), text.end(), IsJsonSpace)) return Status::Empty;
    if (text.size() > limits.maxBytes) {
        error = "the document is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return Status::Invalid;
    }
    // Both outlive the call because doc keeps pointing into them.
    thread_local od::parser parser;
    thread_local PaddedBuffer buffer;
    const char* bytes = buffer.Hold(text);
    // The last argument is the full allocation, padding included. Many syntax errors surface only
    // later, during the walk.
    if (auto err = parser.iterate(bytes, text.size(), buffer.capacity).get(doc)) {
        error = simdjson::error_message(err);
        return Status::Invalid;
    }
    return Status::Ok;
}

Status Finish(od::document& doc, bool walked, const Cursor& c, std::string& error) {
    // Comes before the trailing-content check, as the position means something only after a
    // complete walk.
    if (!walked || c.error) {
        switch (c.error) {
            case simdjson::DEPTH_ERROR: error = "the document is nested too deeply"; break;
            // A walk that stopped without recording an error still gets a message.
            default: error = simdjson::error_message(c.error ? c.error : simdjson::TAPE_ERROR);
        }
        return Status::Invalid;
    }
    // Past the root's end the iterator reports OUT_OF_BOUNDS; anything else is trailing content.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) {
        error = "there is more after the document";
        return Status::Invalid;
    }
    return Status::Ok;
}

}  // namespace engine::json::detail
