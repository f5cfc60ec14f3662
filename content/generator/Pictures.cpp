/*
 * Turns a club's three colours and a few texts into picture files. Each function offered to
 * callers draws on canvases of its own, layer over layer from back to front, and returns whether
 * saving worked, so no drawing state passes from one picture to the next. The face paint is the
 * one drawing with two outlets: PaintMaskOnFace works in face-box units, and MaskIcon and
 * MaskTexture each set the cairo matrix that carries those units onto their canvas before calling
 * it. Positions are plain pixels where the canvas size is fixed, and fractions of width and height
 * where the caller picks the size.
 */
#include "Pictures.h"

#include <cmath>

#include "engine/render/face/FaceLayout.h"

namespace content {

namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kInk{0.08, 0.08, 0.1};
const Rgb kSkin{0.93, 0.78, 0.65};

// The one place that decides which letters a club's shields carry; shields meant to stay blank
// pass an empty string instead.
std::string Initials(const SampleClub& c) { return c.code; }

// A head-and-shoulders outline used by the mask icons and the face textures' guide.
void FaceOval(Canvas& k, double cx, double cy, double rx, double ry, const Rgb& c, double alpha) {
    // A unit circle under a scaled matrix becomes the ellipse. The path keeps its shape once
    // added, so the matrix is restored before filling and the caller's units are untouched.
    // Neither radius may be zero, since cairo rejects a matrix that cannot be inverted.
    cairo_t* cr = k.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_fill(cr);
}

// The paint of one mask on a face, drawn in face-box units (the face tracker's layout: the face
// detector's box is the unit square, y down) around the layout's points, so that the cheeks, eyes
// and forehead of the paint are those of the tracked face. The caller sets cairo's matrix from
// box units to its picture.
engine::Vec2 Point(int landmark) { return engine::face::LayoutPoints()[landmark]; }
// A t of 0 gives a and 1 gives b; the default is the midpoint.
engine::Vec2 Between(int a, int b, double t = 0.5) { return Point(a) + (Point(b) - Point(a)) * float(t); }

// Any mask name other than "stripes" and "cheeks" gets the crest. One unit here is a whole face
// box, so sizes must be fractions of distances on the face; a width of 4 would cover the picture.
void PaintMaskOnFace(Canvas& k, const Colours& col, const std::string& mask) {
    using namespace engine::face;
    cairo_t* cr = k.cr();
    // Each cheek: halfway between the jaw and the side of the nose, just below the eyes (clear of
    // the mouth, whose smile moves the lower cheek).
    const engine::Vec2 cheeks[2] = {Between(1, 31), Between(15, 35)};
    const double faceWidth = (Point(kJawRight) - Point(kJawLeft)).Length();
    if (mask == "stripes") {
        for (const auto& c : cheeks) {
            // With a face width of 1 a stripe is 0.3 by 0.06 and the tops lie at -0.138, -0.063
            // and 0.012 from the cheek point. The step of 1.25 heights leaves a gap of 0.015
            // between stripes.
            const double w = faceWidth * 0.3, h = faceWidth * 0.06;
            for (int i = 0; i < 3; ++i)
                k.Rect(c.x - w / 2, c.y - h * 2.3 + i * h * 1.25, w, h, i == 1 ? col.secondary : col.primary, 0.92);
        }
    } else if (mask == "cheeks") {
        for (const auto& c : cheeks) {
            k.Circle(c.x, c.y, faceWidth * 0.115, col.primary, 0.92);
            // Painted over the larger disc, so the primary colour remains as a ring around it.
            k.Circle(c.x, c.y, faceWidth * 0.062, col.secondary, 0.92);
        }
    } else {  // crest: a shield in the middle of the forehead and a band under the eyes
        // Needs the forehead point above the brows (smaller y), or the shield's height turns
        // negative. It starts 8% down the gap and takes 85% of it, which leaves 7% free above the
        // brows.
        const engine::Vec2 forehead = Point(kForeheadFirst + 3), brows = Between(21, 22);
        const double h = (brows.y - forehead.y) * 0.85, w = h * 0.8;
        k.Shield(forehead.x - w / 2, forehead.y + (brows.y - forehead.y) * 0.08, w, h, col.primary, col.secondary,
                 col.accent, "");
        const engine::Vec2 a = Between(1, 41, 0.35), b = Between(15, 46, 0.35);
        const double dip = faceWidth * 0.07;
        // Cairo applies the current matrix to the line width when it strokes, so this too is in
        // box units.
        cairo_set_line_width(cr, faceWidth * 0.04);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgba(cr, col.primary.r, col.primary.g, col.primary.b, 0.92);
        cairo_move_to(cr, a.x, a.y);
        // Both control points hang lower by dip, but a cubic curve reaches only three quarters of
        // that: with level ends the band sags 0.0525 of the face width in the middle.
        cairo_curve_to(cr, a.x + (b.x - a.x) * 0.3, a.y + dip, a.x + (b.x - a.x) * 0.7, b.y + dip, b.x, b.y);
        cairo_stroke(cr);
    }
}

void Button(Canvas& k, const Rgb& fill, const Rgb& edge, const std::string& label) {
    double w = k.Width(), h = k.Height();
    k.RoundRect(0, 0, w, h, h / 2, edge);
    // The inset is 6% of the height on each side, which leaves an inner height of 0.88 h. Its
    // radius of 0.44 h is half of that, so both outlines are true pills and the edge keeps an even
    // width.
    k.RoundRect(h * 0.06, h * 0.06, w - h * 0.12, h - h * 0.12, h * 0.44, fill);
    if (!label.empty()) k.Text(label, w / 2, h * 0.64, h * 0.36, edge, w * 0.8);
}

}  // namespace

bool ClubLogo(const SampleClub& club, bool dark, const fs::path& out) {
    Colours col(club);
    Canvas k(256, 256);
    k.Circle(128, 128, 124, dark ? kInk : kWhite);
    // The shield's box is centred on the disc, and its corners lie about 112 from the centre,
    // inside the radius of 124. The outline follows the disc: accent on dark, a darkened primary
    // on white.
    k.Shield(58, 40, 140, 176, col.primary, col.secondary, dark ? col.accent : col.primary.Mix(kInk, 0.5),
             Initials(club));
    return k.SavePng(out);
}

bool DivisionLogo(const SampleClub& club, const fs::path& out) {
    Colours col(club);
    Canvas k(300, 300);
    k.RoundRect(6, 6, 288, 288, 36, col.accent);
    k.Shield(90, 26, 120, 150, col.primary, col.secondary, col.accent.Mix(kWhite, 0.2), Initials(club));
    // The name and the division in colours that read on the club's own background.
    const Rgb text = col.accent.TextOn();
    k.Text(club.name, 150, 232, 40, text, 260);
    // Every division but "Primora123" is labelled PRIMORA COBALT. A luminance above 0.5 means
    // TextOn chose white, so the background is dark and a lightened secondary is used; the
    // near-black text, at about 0.08, is mixed with the accent instead.
    k.Text(club.division == "Primora123" ? "PRIMORA 123" : "PRIMORA COBALT", 150, 270, 20,
           text.Luminance() > 0.5 ? col.secondary.Mix(kWhite, 0.3) : text.Mix(col.accent, 0.3), 260, false);
    return k.SavePng(out);
}

bool Portrait(const SamplePlayer& player, const SampleClub& club, const fs::path& out) {
    Colours col(club);
    Canvas k(256, 256);
    k.VerticalGradient(col.accent.Mix(kWhite, 0.15), col.accent);
    cairo_t* cr = k.cr();
    // Shirt: shoulders and body in the club colour, the number on the chest.
    cairo_move_to(cr, 38, 256);
    cairo_line_to(cr, 48, 176);
    // The two curves meet at the collar (128, 150) and mirror each other about x = 128, so a
    // change to one side needs its twin: 70 pairs with 186, 100 with 156.
    cairo_curve_to(cr, 70, 150, 100, 146, 128, 150);
    cairo_curve_to(cr, 156, 146, 186, 150, 208, 176);
    cairo_line_to(cr, 218, 256);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, col.primary.r, col.primary.g, col.primary.b);
    cairo_fill(cr);
    k.Rect(118, 150, 20, 106, col.secondary, 0.35);
    k.Text(player.number, 128, 230, 54, col.secondary, 120);
    // Head.
    k.Rect(114, 126, 28, 30, kSkin.Mix(kInk, 0.1));
    // Order matters from here: the face covers the top of the neck, the hair (y 40 to 84) covers
    // the top of the face (48 to 144), and the eyes at 98 stay clear below the hair.
    FaceOval(k, 128, 96, 40, 48, kSkin, 1.0);
    FaceOval(k, 128, 62, 42, 22, kInk.Mix(col.accent, 0.3), 1.0);
    k.Circle(113, 98, 4, kInk);
    k.Circle(143, 98, 4, kInk);
    return k.SavePng(out);
}

bool MaskIcon(const SampleClub& club, const std::string& mask, const fs::path& out) {
    Colours col(club);
    Canvas k(160, 160);
    FaceOval(k, 80, 84, 52, 66, kSkin, 1.0);
    // The oval is the face from the forehead (y = -0.19) to the chin (1.07) in box units.
    cairo_translate(k.cr(), 80 - 0.5 * 105, 18 + 0.19 * 105);
    // The offset was set before the scale, so it counts in pixels. Box x 0.5 lands on 80, y -0.19
    // on 18 and y 1.07 on about 150, the limits of the oval, which had to be drawn earlier while
    // units were still pixels.
    cairo_scale(k.cr(), 105, 105);
    PaintMaskOnFace(k, col, mask);
    return k.SavePng(out);
}

bool MaskTexture(const SampleClub& club, const std::string& mask, const fs::path& out) {
    // The face tracker's texture square: box units through TextureUv onto the picture.
    Colours col(club);
    const int side = 512;
    Canvas k(side, side);
    const engine::Vec2 origin = engine::face::BoxUnitsOfUv({0, 0});
    // Pixels per box unit, measured along x but used for both axes, so it relies on TextureUv
    // scaling x and y alike.
    const double perUnit = side * engine::face::TextureUv({1, 0}).x - side * engine::face::TextureUv({0, 0}).x;
    cairo_scale(k.cr(), perUnit, perUnit);
    // Coming after the scale, this shift is in box units: a point p lands at (p - origin) *
    // perUnit, which puts the box point of texture corner (0, 0) on pixel (0, 0).
    cairo_translate(k.cr(), -origin.x, -origin.y);
    PaintMaskOnFace(k, col, mask);
    return k.SavePng(out);
}

bool SkinPictures(const SampleClub& club, const fs::path& ui) {
    Colours col(club);
    // Results are gathered with &=, so one failed save does not stop the later pictures but still
    // makes the whole call return false.
    bool ok = true;
    {
        Canvas k(1080, 160);
        k.VerticalGradient(col.primary, col.primary.Mix(kInk, 0.35));
        k.Rect(0, 150, 1080, 10, col.secondary);  // the bar carries the feature's title label
        ok &= k.SavePng(ui / "headline_bar.png");
    }
    {
        Canvas k(600, 120);
        k.RoundRect(0, 0, 600, 120, 24, col.accent);
        k.Text("NORVIA", 300, 76, 40, kWhite, 560);  // the sponsor, named alike in every language
        ok &= k.SavePng(ui / "headline_bar_sponsor.png");
    }
    {
        Canvas k(720, 1280);
        k.Fill(col.primary);
        // CLEAR erases whatever the shape covers, whatever its colour, and so cuts the transparent
        // window for the photo. OVER has to come back before the texts, or they would be cut out
        // as well.
        cairo_set_operator(k.cr(), CAIRO_OPERATOR_CLEAR);
        k.RoundRect(36, 140, 648, 1000, 40, kWhite);
        cairo_set_operator(k.cr(), CAIRO_OPERATOR_OVER);
        k.Text(club.name, 360, 96, 60, col.secondary, 640);
        k.Text(club.hashtags, 360, 1220, 30, col.secondary, 660, false);
        ok &= k.SavePng(ui / "photo_frame.png");
    }
    {
        Canvas k(720, 1280);
        cairo_set_line_width(k.cr(), 14);
        cairo_set_source_rgb(k.cr(), col.secondary.r, col.secondary.g, col.secondary.b);
        // A stroke lies half on each side of its path, so 14 wide at an inset of 7 fills exactly
        // the outer 14 pixels; the inside stays unpainted.
        cairo_rectangle(k.cr(), 7, 7, 706, 1266);
        cairo_stroke(k.cr());
        ok &= k.SavePng(ui / "photo_frame_capture.png");
    }
    const char* corners[] = {"top_left", "bottom_left", "bottom_right", "top_right"};
    // The four files hold the same picture; only the name tells the corner.
    for (const char* corner : corners) {
        Canvas k(160, 160);
        k.Circle(80, 80, 76, kWhite, 0.9);
        k.Text("NORVIA", 80, 90, 30, col.accent, 140);
        ok &= k.SavePng(ui / (std::string("photo_frame_sponsor_") + corner + ".png"));
    }
    {
        Canvas k(200, 200);
        k.Circle(100, 100, 96, kWhite);
        k.Circle(100, 100, 78, col.primary);
        k.Ring(100, 100, 60, 8, col.secondary);
        ok &= k.SavePng(ui / "camera_button.png");
    }
    {
        Canvas k(540, 200);
        k.VerticalGradient(col.accent.Mix(kWhite, 0.1), col.accent);
        k.Rect(0, 0, 540, 8, col.primary);
        ok &= k.SavePng(ui / "bottom_cam_seg.png");
    }
    {
        Canvas k(200, 200);
        k.Shield(30, 10, 140, 180, col.primary, col.secondary, col.accent, Initials(club));
        ok &= k.SavePng(ui / "bottom_cam_seg_logo.png");
    }
    const std::pair<const char*, const char*> actions[] = {
        {"share_button.png", "SHARE"}, {"save_button.png", "SAVE"}, {"delete_button.png", "DELETE"}};
    // All three files get the same blank pill.
    for (const auto& [file, label] : actions) {
        Canvas k(300, 100);
        Button(k, col.primary, col.secondary, "");
        (void)label;  // the labels come from the texts file, over the picture
        ok &= k.SavePng(ui / file);
    }
    {
        Canvas k(100, 100);
        k.Circle(50, 50, 46, col.accent, 0.85);
        cairo_t* cr = k.cr();
        cairo_set_line_width(cr, 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 58, 28);
        // The middle point is the tip of a left-pointing arrow. Both arms belong to one path, so
        // they join there and the round caps show only at the outer ends.
        cairo_line_to(cr, 36, 50);
        cairo_line_to(cr, 58, 72);
        cairo_stroke(cr);
        ok &= k.SavePng(ui / "back_button.png");
    }
    {
        Canvas k(160, 160);
        k.Circle(80, 80, 76, kWhite, 0.85);
        k.Ring(80, 80, 72, 6, col.accent);
        ok &= k.SavePng(ui / "mask_button.png");
    }
    {
        Canvas k(160, 160);
        k.Circle(80, 80, 76, col.secondary);
        k.Ring(80, 80, 70, 10, col.primary);
        ok &= k.SavePng(ui / "mask_button_tap.png");
    }
    return ok;
}

bool SplashPicture(const SampleClub& club, int w, int h, const std::string& line, const fs::path& out,
                   bool jpeg) {
    Colours col(club);
    Canvas k(w, h);
    k.VerticalGradient(col.primary, col.accent);
    // Measured on the shorter side, so the emblem fits either orientation. At 1080 x 2339 the
    // shield is 540 by 675 and starts at y 515, and the name's baseline falls near 1377.
    double s = std::min(w, h) * 0.5;
    k.Shield((w - s) / 2, h * 0.22, s, s * 1.25, col.primary, col.secondary, col.accent, Initials(club));
    k.Text(club.name, w / 2.0, h * 0.22 + s * 1.25 + h * 0.08, w * 0.1, col.secondary, w * 0.9);
    k.Text(line, w / 2.0, h * 0.9, w * 0.05, kWhite, w * 0.9, false);
    return jpeg ? k.SaveJpeg(out) : k.SavePng(out);
}

bool SetPage(const SampleClub& club, const std::string& kind, const std::string& title,
             const std::string& body, int w, int h, const fs::path& out) {
    Colours col(club);
    Canvas k(w, h);
    // The background page is finished here and ignores title and body; any kind other than this
    // and "instructions" gets the emblem, the title and one paragraph.
    if (kind == "background") {
        k.VerticalGradient(col.accent.Mix(kWhite, 0.08), col.accent);
        for (int i = 0; i < 6; ++i)
            k.Rect(0, h * (0.1 + i * 0.16), w, h * 0.02, col.primary, 0.25);
        return k.SavePng(out);
    }
    k.VerticalGradient(col.primary, col.primary.Mix(kInk, 0.5));
    double s = w * 0.34;
    k.Shield((w - s) / 2, h * 0.1, s, s * 1.25, col.primary, col.secondary, col.accent, Initials(club));
    k.Text(title, w / 2.0, h * 0.1 + s * 1.25 + h * 0.08, w * 0.085, col.secondary, w * 0.9);
    double y = h * 0.1 + s * 1.25 + h * 0.12;
    if (kind == "instructions") {
        // Three numbered steps, one per sentence of the body.
        std::string rest = body;
        int n = 1;
        // Each pass cuts at the next dot followed by a space, keeping the dot and dropping the
        // space: "Spin. Tap. Go." gives "Spin.", "Tap." and "Go.". The last sentence has no such
        // cut and empties rest, which ends the loop. An empty body draws no steps, and a longer
        // one simply gets more numbers.
        while (!rest.empty()) {
            size_t dot = rest.find(". ");
            std::string step = dot == std::string::npos ? rest : rest.substr(0, dot + 1);
            rest = dot == std::string::npos ? "" : rest.substr(dot + 2);
            k.Circle(w * 0.12, y + w * 0.02, w * 0.045, col.secondary);
            k.Text(std::to_string(n++), w * 0.12, y + w * 0.04, w * 0.05, col.primary);
            // The returned baseline becomes the start of the next step, so a step that wraps onto
            // more lines pushes the following ones down. The text column runs from 0.2 w to 0.92
            // w, clear of the number's disc, which ends at 0.165 w.
            y = k.Paragraph(step, w * 0.56, y - w * 0.03, w * 0.72, w * 0.045, kWhite) + h * 0.02;
        }
    } else {
        k.Paragraph(body, w / 2.0, y, w * 0.84, w * 0.05, kWhite);
    }
    return k.SavePng(out);
}

bool Banner(const SampleClub& club, const std::string& text, int w, int h, const fs::path& out) {
    Colours col(club);
    Canvas k(w, h);
    k.RoundRect(0, 0, w, h, h * 0.2, col.accent);
    // At 400 x 120 the text starts at size 54 and shrinks if it is wider than 360.
    k.Text(text, w / 2.0, h * 0.66, h * 0.45, col.secondary.Mix(kWhite, 0.4), w * 0.9);
    return k.SavePng(out);
}

bool SponsorStrip(const SampleClub& club, int w, int h, const fs::path& out) {
    Colours col(club);
    Canvas k(w, h);
    k.VerticalGradient(col.primary, col.primary.Mix(col.accent, 0.55));
    k.Rect(0, 0, w, h * 0.04, col.secondary, 0.6);
    k.Rect(0, h * 0.96, w, h * 0.04, col.secondary, 0.6);
    return k.SavePng(out);
}

bool MultipleWinners(const SampleClub& club, const fs::path& out) {
    Colours col(club);
    Canvas k(128, 128);
    k.Circle(48, 64, 40, col.primary);
    k.Circle(80, 64, 40, col.secondary);
    // The second disc hides the first between x 40 and 88; this ring marks its edge so that the
    // two still read as separate.
    k.Ring(80, 64, 40, 4, col.accent);
    k.Text("=", 64, 82, 48, col.accent);
    return k.SavePng(out);
}

bool LoadingPicture(int w, int h, const fs::path& out) {
    Canvas k(w, h);
    k.Fill({0.85, 0.86, 0.88});
    // Sized by the shorter side, so the ring stays whole on any shape; at 256 x 256 the radius is
    // about 61 and the line about 13.
    k.Ring(w / 2.0, h / 2.0, std::min(w, h) * 0.24, std::min(w, h) * 0.05, {0.6, 0.62, 0.66});  // no words: any language
    return k.SavePng(out);
}

bool PrizePicture(const SampleClub& club, bool grand, int w, int h, const fs::path& out) {
    Colours col(club);
    Canvas k(w, h);
    k.VerticalGradient(grand ? Rgb{0.85, 0.68, 0.2} : col.primary, col.accent);
    // The emblem on a round halo in the upper part and the prize drawn below it, with no words: one
    // picture serves every language.
    const double halo = h * 0.25, cx = w / 2.0, cy = h * 0.36;
    k.Circle(cx, cy, halo, kWhite, 0.15);
    // The shield's corners reach about 0.74 of the halo's radius, so it stays inside. The halo
    // ends at 0.61 h, above the prize, which starts at 0.7 h.
    const double sw = halo * 0.93, sh = sw * 1.25;
    k.Shield(cx - sw / 2, cy - sh / 2, sw, sh, col.primary, col.secondary, col.accent, Initials(club));
    const double top = h * 0.7, band = h * 0.14;
    if (grand) {
        // Two match tickets side by side, each with its stub.
        const double tw = w * 0.3, gap = w * 0.04;
        for (int i = 0; i < 2; ++i) {
            // The pair is centred on cx with half the gap on each side: at a width of 908 the
            // tickets start at about 163 and 472.
            const double x = cx - tw - gap / 2 + i * (tw + gap);
            k.RoundRect(x, top, tw, band * 1.4, band * 0.18, kWhite);
            k.Rect(x + tw * 0.72, top, band * 0.06, band * 1.4, col.accent);
            const double ew = band * 0.75, eh = ew * 1.25;
            // Centred at 36% of the ticket, the middle of the part left of the stub line at 72%.
            k.Shield(x + tw * 0.36 - ew / 2, top + band * 0.7 - eh / 2, ew, eh, col.primary, col.secondary, col.accent, "");
        }
    } else {
        // A club scarf in stripes, fringed at both ends.
        const double length = w * 0.7, x0 = cx - length / 2, stripe = length / 8;
        k.Rect(x0 - 4, top - 4, length + 8, band + 8, kWhite);
        // Each stripe is one pixel too wide, so no seam shows where fractional edges meet. The
        // next stripe covers the extra pixel, and the last one's falls within the 4-pixel white
        // border.
        for (int i = 0; i < 8; ++i) k.Rect(x0 + i * stripe, top, stripe + 1, band, i % 2 ? col.primary : kWhite);
        for (int i = 0; i < 6; ++i) {
            // The six threads on each end run from 0.08 to 0.94 of the band's height, so the
            // fringe stays within the scarf.
            k.Rect(x0 - band * 0.3, top + band * (0.08 + i * 0.16), band * 0.3, band * 0.06, kWhite);
            k.Rect(x0 + length, top + band * (0.08 + i * 0.16), band * 0.3, band * 0.06, kWhite);
        }
    }
    return k.SavePng(out);
}

}  // namespace content
