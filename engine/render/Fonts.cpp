#include "engine/render/Fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace engine::fonts {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Loaded {
    FT_Library library = nullptr;
    cairo_font_face_t* faces[2] = {nullptr, nullptr};
};

cairo_font_face_t* LoadFace(FT_Library lib, const char* path, bool bold) {
    FT_Face face = nullptr;
    if (lib && FT_New_Face(lib, path, 0, &face) == 0) {
        cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
        static cairo_user_data_key_t key;
        // The FreeType face lives as long as the cairo face.
        cairo_font_face_set_user_data(f, &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        return f;
    }
    return cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

Loaded& Fonts() {
    static Loaded loaded = [] {
        Loaded l;
        if (FT_Init_FreeType(&l.library) != 0) l.library = nullptr;
        l.faces[0] = LoadFace(l.library, kRegular, false);
        l.faces[1] = LoadFace(l.library, kBold, true);
        return l;
    }();
    return loaded;
}

}  // namespace

cairo_font_face_t* Face(bool bold) { return Fonts().faces[bold ? 1 : 0]; }

}  // namespace engine::fonts
