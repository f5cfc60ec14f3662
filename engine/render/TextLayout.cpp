/*
 * Breaks text into lines by cairo's advances and measures the block they make. MeasureText sets
 * the label's font on a context of its own, has WrapLines do the breaking, then takes the widest
 * advance and the font's extents. WrapLines and TextAdvance go by whatever font the context holds,
 * so SetLabelFont must come first.
 */
#include "engine/render/TextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <string_view>

#include "engine/render/Fonts.h"

namespace engine {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; skipping them keeps a cut from landing inside a
// character. `i` must be below s.size().
size_t NextChar(std::string_view s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

double TextAdvance(cairo_t* cr, const std::string& s) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

void SetLabelFont(cairo_t* cr, const Text& label) {
    bool bold = label.fontStyle == Text::FontStyle::Bold || label.font.find("Bold") != std::string::npos;
    cairo_set_font_face(cr, fonts::Face(label.font, bold));
    cairo_set_font_size(cr, label.fontSize);
}

// Always gives at least one line: an empty text, or an empty paragraph between two newlines,
// becomes an empty line. `brokenWord` is only ever set to true, so the caller starts it at false.
std::vector<std::string> WrapLines(cairo_t* cr, const std::string& text, double width, bool* brokenWord) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (TextAdvance(cr, candidate) <= width || (line.empty() && word.empty())) {
                line = std::move(candidate);
            } else {
                if (!line.empty()) lines.push_back(line);
                line.clear();
                // A word wider than the line is cut where it must be.
                while (!word.empty() && TextAdvance(cr, word) > width) {
                    if (brokenWord) *brokenWord = true;
                    // With characters 10 wide and a width of 25, "abcde" gives the lines "ab" and
                    // "cd", and "e" starts the next line, which later words may join.
                    size_t cut = 0, next = NextChar(word, 0);
                    while (next <= word.size() && TextAdvance(cr, word.substr(0, next)) <= width) {
                        cut = next;
                        if (next == word.size()) break;
                        next = NextChar(word, next);
                    }
                    // Even a character wider than the line is taken, otherwise the word would
                    // never shrink and the loop would not end.
                    if (cut == 0) cut = NextChar(word, 0);
                    lines.push_back(word.substr(0, cut));
                    word = word.substr(cut);
                }
                line = word;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

TextFit MeasureText(const Text& label, float width) {
    // Nothing is drawn on this 1x1 surface; it only gives the context something to measure with,
    // and both are kept for later calls.
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    static cairo_t* cr = cairo_create(surface);
    TextFit fit;
    if (label.text().empty() || label.fontSize <= 0) return fit;
    SetLabelFont(cr, label);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    fit.lines = WrapLines(cr, label.text(), std::max(1.0f, width), &fit.brokenWord);
    for (const auto& l : fit.lines) fit.width = std::max(fit.width, float(TextAdvance(cr, l)));
    const double lineHeight = fe.height * label.lineSpacing;
    // There is one gap fewer than lines: with a line height of 30, ascent 15, descent 5 and three
    // lines, 30 * 2 + 20 = 80.
    fit.height = float(lineHeight * (fit.lines.size() - 1) + fe.ascent + fe.descent);
    return fit;
}

}  // namespace engine
