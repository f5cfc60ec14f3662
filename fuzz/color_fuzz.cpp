// The HTML colour parser on any text: a parsed colour has every channel in [0, 1].
#include <cstdint>
#include <string_view>

#include "engine/core/HtmlColor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Color c;
    if (engine::TryParseHtmlColor(text, c)) {
        for (float v : {c.r, c.g, c.b, c.a})
            if (!(v >= 0.0f && v <= 1.0f)) __builtin_trap();
    } else if (!(engine::ParseHtmlColor(text) == engine::Color())) {
        __builtin_trap();
    }
    return 0;
}
