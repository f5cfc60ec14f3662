/*
 * Draws a label's wrapped lines into its rect and estimates how far they may reach outside it.
 * DrawText and TextBounds set the font and wrap by the same width, so both see the same lines.
 * DrawText leaves its moved and flipped matrix on the context, so a caller that draws on must
 * restore it.
 */
#include "engine/render/TextDraw.h"

#include <cairo.h>

#include <algorithm>

#include "engine/render/TextLayout.h"
#include "engine/render/TextureFill.h"

namespace engine {

void DrawText(cairo_t* cr, const Text& label, Rect r, float alpha) {
    if (label.text().empty() || label.fontSize <= 0) return;
    // Text is laid out top-down from the rect's upper-left corner.
    cairo_translate(cr, r.x, r.yMax());
    cairo_scale(cr, 1, -1);
    SetLabelFont(cr, label);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double lineHeight = fe.height * label.lineSpacing;
    auto lines = WrapLines(cr, label.text(), std::max(1.0f, r.width));
    // The last line has no gap after it: ascent 30, descent 10, height 48, spacing 1 and three
    // lines give 144 - 8 = 136.
    const double total = lineHeight * lines.size() - (fe.height * label.lineSpacing - (fe.ascent + fe.descent));
    const int a = static_cast<int>(label.alignment);
    // Alignment counts row by row, three columns each: 5 gives row 1, col 2, centred vertically at
    // the right edge.
    const int row = a / 3, col = a % 3;
    double top = row == 0 ? 0 : row == 1 ? (r.height - total) / 2 : r.height - total;
    SetSource(cr, label.color, alpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        double w = TextAdvance(cr, lines[i]);
        double x = col == 0 ? 0 : col == 1 ? (r.width - w) / 2 : r.width - w;
        cairo_move_to(cr, x, top + i * lineHeight + fe.ascent);
        cairo_show_text(cr, lines[i].c_str());
    }
}

Rect TextBounds(const Text& label, Rect r) {
    static cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    SetLabelFont(cr, label);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    auto lines = WrapLines(cr, label.text(), std::max(1.0f, r.width));
    double widest = 0;
    for (const auto& line : lines) widest = std::max(widest, TextAdvance(cr, line));
    cairo_destroy(cr);
    const double total = fe.height * label.lineSpacing * double(lines.size()) + fe.height;
    // Overflow is added on both sides, whatever the alignment: a 130 wide line in a 100 wide rect
    // gives 160.
    const float extraW = float(std::max(0.0, widest - r.width));
    const float extraH = float(std::max(0.0, total - r.height));
    return {r.x - extraW, r.y - extraH, r.width + 2 * extraW, r.height + 2 * extraH};
}

}  // namespace engine
