/*
 * Runs one table of colour texts through both parsers, the one that reports success and the one
 * that returns the colour directly. Hex forms need the leading # and names match whatever their
 * case.
 */
#include <gtest/gtest.h>

#include "engine/core/HtmlColor.h"

namespace {

TEST(HtmlColor, Table) {
    using engine::Color;
    // Short forms double each digit, so the 8 in #F008 becomes alpha 0x88. Without alpha digits
    // the colour is opaque. Only 3, 4, 6 or 8 digits are accepted.
    struct Case {
        const char* text;
        bool ok;
        Color color;
    } cases[] = {
        {"#f00", true, Color(1, 0, 0, 1)},
        {"#F008", true, Color::FromBytes(255, 0, 0, 0x88)},
        {"#00FF00", true, Color(0, 1, 0, 1)},
        {"#0000ff80", true, Color::FromBytes(0, 0, 255, 128)},
        {"#E1a100", true, Color::FromBytes(0xE1, 0xA1, 0x00)},
        {"red", true, Color(1, 0, 0, 1)},
        {"Cyan", true, Color(0, 1, 1, 1)},
        {"darkblue", true, Color::FromBytes(0, 0, 0x8B)},
        {"lightblue", true, Color::FromBytes(0xAD, 0xD8, 0xE6)},
        {"grey", true, Color::FromBytes(0x80, 0x80, 0x80)},
        {"orange", true, Color::FromBytes(0xFF, 0xA5, 0x00)},
        {"brown", true, Color::FromBytes(0xA5, 0x2A, 0x2A)},
        {"magenta", true, Color(1, 0, 1, 1)},
        {"black", true, Color(0, 0, 0, 1)},
        {"", false, Color()},
        {"#", false, Color()},
        {"#12", false, Color()},
        {"#12345", false, Color()},
        {"#1234567", false, Color()},
        {"#gg0000", false, Color()},
        {"ff0000", false, Color()},
        {" red", false, Color()},
        {"rebeccapurple", false, Color()},
    };
    for (const auto& c : cases) {
        Color out(0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_EQ(engine::TryParseHtmlColor(c.text, out), c.ok) << c.text;
        // For rejected texts the direct parser returns a default Color.
        EXPECT_EQ(engine::ParseHtmlColor(c.text), c.color) << c.text;
    }
}

}  // namespace
