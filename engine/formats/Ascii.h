#pragma once
// ASCII case folding for names that are compared without case (archive entries, header names,
// club codes); bytes outside A-Z are kept as they are, so UTF-8 text passes unchanged.
//
//   if (engine::AsciiLower(name) == "content-type") ...
#include <string>
#include <string_view>

namespace engine {

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace engine
