#pragma once
// The UI's fonts, loaded once with FreeType and kept for the life of the process.
// "DejaVu Sans" (fonts-dejavu-core) is the default family, "DejaVu Sans Bold" its bold style.
// Another family is found through fontconfig by name and weight and loaded on first use; a family
// that is not installed falls back to DejaVu, and without those files cairo's own sans-serif is
// used. Safe from any thread.
//
//   cairo_set_font_face(cr, engine::fonts::Face(label.font, bold));
#include <string_view>

typedef struct _cairo_font_face cairo_font_face_t;

namespace engine::fonts {

cairo_font_face_t* Face(bool bold);
cairo_font_face_t* Face(std::string_view family, bool bold);
// Whether `family` resolves to an installed font of its own (not the fallback).
bool IsInstalled(std::string_view family);

}  // namespace engine::fonts
