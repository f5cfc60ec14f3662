#pragma once
// HTML colour notation: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the usual colour names.
//
// Contract: hex digits and names are case-insensitive; surrounding white space is not allowed.
// Short forms repeat each digit ("#f80" is "#ff8800"); a form without alpha is opaque. Names:
// red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver, grey (also
// gray), black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta. A text that does
// not parse gives false from TryParseHtmlColor and the all-zero colour from ParseHtmlColor.
//
// Usage:
//   engine::Color c = engine::ParseHtmlColor(config.primaryColors.text);  // "#E1A100" or "navy"
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

bool TryParseHtmlColor(std::string_view text, Color& out);
Color ParseHtmlColor(std::string_view text);

}  // namespace engine
