/*
 * Turns colour text into a Color: text starting with '#' is read as hex digits, and other text is
 * looked up in a fixed name table. The output is written only once the whole text has been
 * accepted, so a failed parse leaves the caller's colour as it was.
 */
#include "engine/core/HtmlColor.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

// Names must be in lower case here, because EqualsIgnoreCase folds only its first argument. The
// array size has to follow the number of entries.
constexpr std::array<NamedColor, 23> kNames{{
    {"red", 0xFF0000},      {"cyan", 0x00FFFF},    {"blue", 0x0000FF},
    {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6}, {"purple", 0x800080},
    {"yellow", 0xFFFF00},   {"lime", 0x00FF00},    {"fuchsia", 0xFF00FF},
    {"white", 0xFFFFFF},    {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},     {"black", 0x000000},   {"orange", 0xFFA500},
    {"brown", 0xA52A2A},    {"maroon", 0x800000},  {"green", 0x008000},
    {"olive", 0x808000},    {"navy", 0x000080},    {"teal", 0x008080},
    {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF},
}};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

bool TryParseHtmlColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const auto& named : kNames) {
            if (EqualsIgnoreCase(text, named.name)) {
                // The casts keep the low byte after each shift: 0xFFA500 gives 255, 165, 0. Alpha
                // takes its default of 255.
                out = Color::FromBytes(uint8_t(named.rgb >> 16), uint8_t(named.rgb >> 8),
                                       uint8_t(named.rgb));
                return true;
            }
        }
        return false;
    }
    std::string_view digits = text.substr(1);
    size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Alpha starts at 255, so forms with three or six digits, which never write channel[3], come
    // out opaque.
    uint8_t channel[4] = {0, 0, 0, 255};
    bool shortForm = n <= 4;
    size_t channels = shortForm ? n : n / 2;
    for (size_t i = 0; i < channels; ++i) {
        int hi, lo;
        if (shortForm) {
            hi = lo = Hex(digits[i]);
        } else {
            hi = Hex(digits[2 * i]);
            lo = Hex(digits[2 * i + 1]);
        }
        if (hi < 0 || lo < 0) return false;
        // In the short form both halves are the same digit: '8' gives 8 * 16 + 8 = 136.
        channel[i] = uint8_t(hi * 16 + lo);
    }
    out = Color::FromBytes(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

Color ParseHtmlColor(std::string_view text) {
    Color c;
    if (!TryParseHtmlColor(text, c)) return Color{};
    return c;
}

}  // namespace engine
