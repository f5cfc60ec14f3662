#pragma once
// The UI's fonts, loaded once with FreeType and kept for the life of the process:
// "DejaVu Sans" and, for the bold style, "DejaVu Sans Bold" (fonts-dejavu-core). A family that is
// not installed falls back to these; without the files cairo's own sans-serif is used.
typedef struct _cairo_font_face cairo_font_face_t;

namespace engine::fonts {

cairo_font_face_t* Face(bool bold);

}  // namespace engine::fonts
