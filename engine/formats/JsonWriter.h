#pragma once
// Writes JSON text in exactly the order and spacing the caller asks for.
//
// Contract: keys and values come out in call order; commas between members are inserted by the
// writer; strings use standard JSON escaping (quote, back slash, control characters; other UTF-8
// bytes pass unchanged). Nothing is added that the caller did not ask for: no spaces, no new lines.
// Raw() inserts text as it is (for example a space after one colon). The writer does not check that
// the calls nest correctly.
//
// Usage:
//   engine::json::Writer w;
//   w.BeginObject().Key("user").Raw(" ").BeginObject().Key("userName").String(name).EndObject();
//   w.Key("valid").Bool(true).EndObject();
//   std::string body = w.Take();   // {"user": {"userName":"..."},"valid":true}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

// Appends the quoted, escaped form of text to out.
void AppendQuoted(std::string& out, std::string_view text);
std::string Quote(std::string_view text);

class Writer {
public:
    Writer& BeginObject();
    Writer& EndObject();
    Writer& BeginArray();
    Writer& EndArray();
    Writer& Key(std::string_view key);
    Writer& String(std::string_view value);
    Writer& Int(int64_t value);
    Writer& Double(double value);  // shortest text that reads back to the same double
    Writer& Bool(bool value);
    Writer& Null();
    Writer& Raw(std::string_view text);

    const std::string& Text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();

    std::string out_;
    std::vector<bool> needComma_;  // one per open object or array
    bool afterKey_ = false;
};

}  // namespace engine::json
