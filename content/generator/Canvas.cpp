/*
 * Draws shapes and text with cairo onto one in-memory ARGB surface and saves it as PNG or JPEG.
 * Every call paints over what is already there, so the order of calls is the order of layers. The
 * shapes share a single context, whose path, clip, font and font size carry over from one call to
 * the next unless reset. Shield and Paragraph are built on Text, which may shrink its font to fit.
 */
#include "Canvas.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/formats/Image.h"

namespace content {

// Takes only the seven-character form: "#FF8000" gives 1, 0.502, 0. Another length or a missing #
// gives black.
Rgb Rgb::Html(const std::string& hex) {
    unsigned v = 0;
    if (hex.size() == 7 && hex[0] == '#') v = unsigned(std::stoul(hex.substr(1), nullptr, 16));
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb Rgb::Mix(const Rgb& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

// The context is made from the surface, so surface_ has to be declared before cr_ in the class.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::Fill(const Rgb& c, double alpha) { Rect(0, 0, width_, height_, c, alpha); }

void Canvas::VerticalGradient(const Rgb& top, const Rgb& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height_);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr_, 0, 0, width_, height_);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(p);
}

void Canvas::Rect(double x, double y, double w, double h, const Rgb& c, double alpha) {
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill(cr_);
}

void Canvas::RoundRect(double x, double y, double w, double h, double rad, const Rgb& c, double alpha) {
    // Without a new sub-path, a line would join the first arc to a current point left behind, such
    // as the one after Text. The arcs run clockwise from the top right, and cairo links them with
    // the straight sides.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - rad, y + rad, rad, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - rad, y + h - rad, rad, 0, M_PI / 2);
    cairo_arc(cr_, x + rad, y + h - rad, rad, M_PI / 2, M_PI);
    cairo_arc(cr_, x + rad, y + rad, rad, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill(cr_);
}

void Canvas::Circle(double cx, double cy, double radius, const Rgb& c, double alpha) {
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill(cr_);
}

// The stroke is centred on the radius: radius 100 with line width 10 covers 95 to 105.
void Canvas::Ring(double cx, double cy, double radius, double lineWidth, const Rgb& c) {
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_line_width(cr_, lineWidth);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_stroke(cr_);
}

void Canvas::Shield(double x, double y, double w, double h, const Rgb& primary, const Rgb& secondary,
                    const Rgb& accent, const std::string& letters) {
    // Straight sides down to 45% of the height, then two mirrored curves that meet in a point at
    // the bottom centre.
    auto outline = [&](double inset) {
        double l = x + inset, r = x + w - inset, t = y + inset, b = y + h - inset;
        double mid = (l + r) / 2;
        cairo_new_path(cr_);
        cairo_move_to(cr_, l, t);
        cairo_line_to(cr_, r, t);
        cairo_line_to(cr_, r, t + (b - t) * 0.45);
        cairo_curve_to(cr_, r, t + (b - t) * 0.8, mid + (r - l) * 0.2, b - (b - t) * 0.08, mid, b);
        cairo_curve_to(cr_, mid - (r - l) * 0.2, b - (b - t) * 0.08, l, t + (b - t) * 0.8, l,
                       t + (b - t) * 0.45);
        cairo_close_path(cr_);
    };
    double edge = w * 0.05;
    // The rim is the full outline filled with accent; the inset one, 5% of the width smaller on
    // each side, is then painted over it.
    outline(0);
    cairo_set_source_rgb(cr_, accent.r, accent.g, accent.b);
    cairo_fill(cr_);
    outline(edge);
    // The clip keeps the plain rectangles inside the shield. It can only be widened again by the
    // restore, without which all later drawing would stay confined to this shape.
    cairo_save(cr_);
    cairo_clip(cr_);
    Rect(x, y, w / 2, h, primary);
    Rect(x + w / 2, y, w / 2, h, secondary);
    // For a height of 300 the band runs from 114 to 174 and the letters' baseline lies at 162,
    // within it.
    Rect(x, y + h * 0.38, w, h * 0.2, accent);
    cairo_restore(cr_);
    Text(letters, x + w / 2, y + h * 0.54, h * 0.17, accent.TextOn(), w * 0.8);
}

// Centres the text on cx by its advance width. A maxWidth of zero or less means no limit.
void Canvas::Text(const std::string& text, double cx, double baseline, double size, const Rgb& c,
                  double maxWidth, bool bold) {
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_text_extents_t ext;
    for (;;) {
        cairo_set_font_size(cr_, size);
        cairo_text_extents(cr_, text.c_str(), &ext);
        // Shrinks by 8% a step until the text fits: an advance of 500 against a limit of 400 takes
        // three steps, to about 389. Below size 6 it stops, even if the text is still too wide.
        if (maxWidth <= 0 || ext.x_advance <= maxWidth || size < 6) break;
        size *= 0.92;
    }
    cairo_move_to(cr_, cx - ext.x_advance / 2, baseline);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_show_text(cr_, text.c_str());
}

// Wraps greedily at whitespace and returns the baseline the next line would have. With top 100 and
// size 20, two lines sit at 120 and 147 and the result is 174.
double Canvas::Paragraph(const std::string& text, double cx, double top, double width, double size,
                         const Rgb& c) {
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
    std::istringstream words(text);
    std::string word, line;
    double y = top + size;
    auto flush = [&] {
        if (line.empty()) return;
        Text(line, cx, y, size, c, width, false);
        y += size * 1.35;
        line.clear();
    };
    while (words >> word) {
        std::string attempt = line.empty() ? word : line + " " + word;
        cairo_text_extents_t ext;
        // Set again for each word, because Text in flush may have left a smaller size in the
        // context.
        cairo_set_font_size(cr_, size);
        cairo_text_extents(cr_, attempt.c_str(), &ext);
        // A single word wider than the column still gets its own line, where Text shrinks it.
        if (ext.x_advance > width && !line.empty()) {
            flush();
            line = word;
        } else {
            line = attempt;
        }
    }
    flush();
    return y;
}

bool Canvas::SavePng(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::SaveJpeg(const std::filesystem::path& path, int quality) {
    std::filesystem::create_directories(path.parent_path());
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    engine::image::Image img;
    img.width = width_;
    img.height = height_;
    img.rgba.resize(size_t(width_) * height_ * 4);
    // cairo keeps premultiplied native-endian ARGB; JPEG has no alpha, so composite over white.
    for (int y = 0; y < height_; ++y) {
        // Rows are stepped by stride, which may be larger than width times 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            uint8_t* o = &img.rgba[(size_t(y) * width_ + x) * 4];
            // Premultiplied colour never exceeds alpha, so adding 255 - a cannot overflow:
            // half-transparent red (a 128, red 128) becomes 255, 127, 127.
            o[0] = uint8_t(((p >> 16) & 0xff) + (255 - a));
            o[1] = uint8_t(((p >> 8) & 0xff) + (255 - a));
            o[2] = uint8_t((p & 0xff) + (255 - a));
            o[3] = 255;
        }
    }
    std::vector<uint8_t> bytes = engine::image::EncodeJpeg(img, quality);
    // A failed encode returns before the file is opened, so an existing one is not truncated.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return bool(out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())));
}

}  // namespace content
