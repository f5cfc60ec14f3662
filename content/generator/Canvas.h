#pragma once
// A cairo drawing surface with the few shapes the sample pictures need, saved as PNG or JPEG.
#include <cairo.h>

#include <filesystem>
#include <string>

namespace content {

struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb Html(const std::string& hex);  // "#rrggbb"
    Rgb Mix(const Rgb& other, double t) const;
    // Relative luminance (sRGB weights), 0 black to 1 white.
    double Luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
    // A text colour that reads on this background: near-black on light ones, white on dark ones.
    Rgb TextOn() const { return Luminance() > 0.6 ? Rgb{0.08, 0.08, 0.1} : Rgb{1, 1, 1}; }
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const Rgb& c, double alpha = 1.0);
    void VerticalGradient(const Rgb& top, const Rgb& bottom);
    void Rect(double x, double y, double w, double h, const Rgb& c, double alpha = 1.0);
    void RoundRect(double x, double y, double w, double h, double radius, const Rgb& c, double alpha = 1.0);
    void Circle(double cx, double cy, double radius, const Rgb& c, double alpha = 1.0);
    void Ring(double cx, double cy, double radius, double lineWidth, const Rgb& c);
    // Draws a club shield (outline, two halves, initial letters) inside the box.
    void Shield(double x, double y, double w, double h, const Rgb& primary, const Rgb& secondary,
                const Rgb& accent, const std::string& letters);
    // Centred text; shrinks the size until the text fits maxWidth.
    void Text(const std::string& text, double cx, double baseline, double size, const Rgb& c,
              double maxWidth = 0, bool bold = true);
    // Wrapped, centred paragraph inside a box of the given width; returns the next baseline.
    double Paragraph(const std::string& text, double cx, double top, double width, double size,
                     const Rgb& c);

    bool SavePng(const std::filesystem::path& path);
    bool SaveJpeg(const std::filesystem::path& path, int quality = 92);

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace content
