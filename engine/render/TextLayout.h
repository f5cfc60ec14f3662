#pragma once
// How a label's text lays out in a width: the lines the renderer draws (broken at spaces, and
// inside a word only when the word alone is wider than the line) and the height they take. The
// renderer and the layout check use this one rule, so a text found to fit is drawn as measured.
// Sizes are in the label's own units (font size and rectangle alike). Main thread only.
//
//   engine::TextFit fit = engine::MeasureText(label, label.rect().width);
//   if (fit.brokenWord || fit.height > label.rect().height) ...   // cut or split
#include <string>
#include <vector>

#include "engine/ui/Text.h"

typedef struct _cairo cairo_t;

namespace engine {

struct TextFit {
    std::vector<std::string> lines;
    bool brokenWord = false;  // a word was wider than the line and split inside
    float width = 0;          // the widest line
    float height = 0;         // all the lines, first ascent to last descent
};

// With `cr` already set to the label's font face and size.
std::vector<std::string> WrapLines(cairo_t* cr, const std::string& text, double width, bool* brokenWord = nullptr);
double TextAdvance(cairo_t* cr, const std::string& s);
// Sets `cr` to the label's font and size.
void SetLabelFont(cairo_t* cr, const Text& label);

TextFit MeasureText(const Text& label, float width);

}  // namespace engine
