/*
 * Builds JSON text by appending to one string, with no tree in between. Before a value, an opening
 * bracket or a key goes out, BeforeValue decides whether a comma is due, using a stack with one
 * flag per open container and a flag set by Key. The Begin calls push that stack and the End calls
 * pop it, so the commas depend on the two being paired.
 */
#include "engine/formats/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine::json {

void AppendQuoted(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : text) {
        // With a signed char, UTF-8 bytes from 0x80 up would be negative and fall into the c <
        // 0x20 branch.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendQuoted(out, text);
    return out;
}

// In {"a":1,"b":2} the first key finds false and sets it to true, the 1 only clears afterKey_, and
// the second key finds true and writes the comma. At top level the stack is empty and no comma is
// written.
void Writer::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!needComma_.empty()) {
        if (needComma_.back()) out_.push_back(',');
        needComma_.back() = true;
    }
}

Writer& Writer::BeginObject() {
    BeforeValue();
    out_.push_back('{');
    needComma_.push_back(false);
    return *this;
}

Writer& Writer::EndObject() {
    out_.push_back('}');
    // pop_back on an empty vector is undefined, so a surplus End only writes its bracket.
    if (!needComma_.empty()) needComma_.pop_back();
    return *this;
}

Writer& Writer::BeginArray() {
    BeforeValue();
    out_.push_back('[');
    needComma_.push_back(false);
    return *this;
}

Writer& Writer::EndArray() {
    out_.push_back(']');
    if (!needComma_.empty()) needComma_.pop_back();
    return *this;
}

Writer& Writer::Key(std::string_view key) {
    BeforeValue();
    AppendQuoted(out_, key);
    out_.push_back(':');
    afterKey_ = true;
    return *this;
}

Writer& Writer::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(out_, value);
    return *this;
}

Writer& Writer::Int(int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

Writer& Writer::Double(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {  // JSON has no NaN or infinity
        out_ += "null";
        return *this;
    }
    // The shortest form of a double takes at most 24 characters, and to_chars writes no
    // terminator, hence the append by range.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, end);
    return *this;
}

Writer& Writer::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

Writer& Writer::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

// Skips BeforeValue and leaves the flags alone, so a space put between a key and its value does
// not bring in a comma.
Writer& Writer::Raw(std::string_view text) {
    out_.append(text);
    return *this;
}

}  // namespace engine::json
