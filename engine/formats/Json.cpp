#include "engine/formats/Json.h"

#include <algorithm>

namespace engine::json::detail {

namespace {
bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

Status ParseRoot(std::string_view text, const Limits& limits, simdjson::dom::element& root,
                 std::string& error) {
    if (std::all_of(text.begin(), text.end(), IsJsonSpace)) return Status::Empty;
    if (text.size() > limits.maxBytes) {
        error = "the document is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return Status::Invalid;
    }
    thread_local simdjson::dom::parser parser;
    if (parser.max_depth() != limits.maxDepth) {
        if (auto err = parser.allocate(std::max<size_t>(text.size(), 64), limits.maxDepth)) {
            error = simdjson::error_message(err);
            return Status::Invalid;
        }
    }
    if (auto err = parser.parse(text.data(), text.size()).get(root)) {
        error = err == simdjson::DEPTH_ERROR ? "the document is nested too deeply"
                                             : simdjson::error_message(err);
        return Status::Invalid;
    }
    return Status::Ok;
}

}  // namespace engine::json::detail
