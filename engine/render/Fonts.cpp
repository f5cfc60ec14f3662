/*
 * Resolves a family name and weight to a cairo font face backed by FreeType, and keeps each result
 * for the life of the process. The first call to Fonts() opens FreeType and settles both default
 * faces. A named family goes through FamilyFace, which has fontconfig find a file, loads it and
 * remembers the outcome. The mutex guards the map and the fontconfig setup; the defaults are
 * written once during static initialisation and read without it.
 */
#include "engine/render/Fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace engine::fonts {

namespace {

constexpr std::string_view kDefaultFamily = "DejaVu Sans";
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

cairo_font_face_t* LoadFace(FT_Library lib, const std::string& path) {
    FT_Face face = nullptr;
    if (!lib || path.empty() || FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo identifies user data by the key's address, so the key must be static; its contents are
    // not used.
    static cairo_user_data_key_t key;
    // The FreeType face lives as long as the cairo face.
    cairo_font_face_set_user_data(f, &key, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    return f;
}

// The file of `family` at the given weight, or "" when fontconfig only has a substitute.
std::string FindFile(FcConfig* config, const std::string& family, bool bold) {
    // A null config, from a failed fontconfig load, makes each family count as not installed.
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects both substitution steps to have run on the pattern first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* found = nullptr;
        FcChar8* path = nullptr;
        // FcFontMatch returns the nearest font even when the family is absent, so the name has to
        // be compared: a request answered with some other family leaves `file` empty.
        if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family.c_str())) == 0 &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        // `path` points into `match`, so the string copy has to be made before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

struct Loaded {
    std::mutex mutex;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;  // loaded on the first family lookup
    cairo_font_face_t* defaults[2] = {nullptr, nullptr};
    std::map<std::pair<std::string, bool>, cairo_font_face_t*> byFamily;  // null: not installed
};

Loaded& Fonts() {
    static Loaded* loaded = [] {
        auto* l = new Loaded;  // kept for the process: faces are handed out by pointer
        if (FT_Init_FreeType(&l->library) != 0) l->library = nullptr;
        for (bool bold : {false, true}) {
            cairo_font_face_t* f = LoadFace(l->library, bold ? kBold : kRegular);
            l->defaults[bold] =
                f ? f
                  : cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        }
        return l;
    }();
    return *loaded;
}

cairo_font_face_t* FamilyFace(Loaded& l, std::string_view family, bool bold) {
    // Held through the search and the load, so threads asking for one family load it once and
    // never open faces in the shared library together.
    std::lock_guard lock(l.mutex);
    auto key = std::make_pair(std::string(family), bold);
    auto it = l.byFamily.find(key);
    if (it == l.byFamily.end()) {
        if (!l.config) l.config = FcInitLoadConfigAndFonts();
        // A null face is stored too, so a missing family is searched for once per weight.
        it = l.byFamily.emplace(key, LoadFace(l.library, FindFile(l.config, key.first, bold))).first;
    }
    return it->second;
}

}  // namespace

cairo_font_face_t* Face(bool bold) { return Fonts().defaults[bold ? 1 : 0]; }

cairo_font_face_t* Face(std::string_view family, bool bold) {
    Loaded& l = Fonts();
    // "Family Bold" names the bold style of "Family".
    constexpr std::string_view kBoldSuffix = " Bold";
    // "DejaVu Sans Bold" becomes "DejaVu Sans" with bold set and takes the default face below
    // without a lookup.
    if (family.size() > kBoldSuffix.size() && family.ends_with(kBoldSuffix)) {
        family.remove_suffix(kBoldSuffix.size());
        bold = true;
    }
    if (family.empty() || family == kDefaultFamily) return l.defaults[bold];
    if (cairo_font_face_t* f = FamilyFace(l, family, bold)) return f;
    return l.defaults[bold];
}

bool IsInstalled(std::string_view family) {
    if (family == kDefaultFamily) return true;
    return FamilyFace(Fonts(), family, false) != nullptr;
}

}  // namespace engine::fonts
