/*
 * Converts text to and from percent-encoded form, one byte at a time. UrlPathSegment builds on
 * UrlEncode and adds one rule for dot segments, while UrlDecode reverses the escapes and leaves
 * malformed ones as they are.
 */
#include "engine/formats/UrlEncode.h"

namespace engine {

namespace {
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string UrlEncode(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (char ch : value) {
        // Without the cast a byte above 127 could be negative and index before the table. 0xC3
        // splits into 12 and 3, giving "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string UrlPathSegment(std::string_view text) {
    std::string segment = UrlEncode(text);
    // Dots are unreserved, so UrlEncode passes these two through unchanged.
    if (segment == "." || segment == "..") {
        std::string dots;
        for (size_t i = 0; i < segment.size(); ++i) dots += "%2E";
        return dots;
    }
    return segment;
}

std::string UrlDecode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '+') {
            // The bound keeps both digits inside the text, so a final "%4" is copied as is. "%41"
            // gives 4 * 16 + 1 = 65, "A".
            out.push_back(' ');
        } else if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 && HexValue(value[i + 2]) >= 0) {
            out.push_back(char(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace engine
