#pragma once
// How an Image or a RawImage paints, taken on the main thread as plain values (the shape, the
// colour, the converted texture), so that its drawn copy can be made on another thread while the
// scene goes on changing. Painting a fill onto a cairo context gives the pixels the graphic itself
// would draw there.
//
//   PictureFill fill = PictureFill::Of(image, rect, alpha, &textures);
//   fill.Paint(cr);   // any thread, one at a time
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/TextureFill.h"
#include "engine/ui/Image.h"

typedef struct _cairo cairo_t;

namespace engine {

class Graphic;
class TextureSurfaceCache;

class PictureFill {
public:
    // Null for a graphic that is no picture (a label) or shows nothing. `fadeInPaint`: a texture's
    // alpha is applied as it is painted instead of in its conversion, so that a fade does not
    // convert the texture again each frame (the same look, rounded a little differently).
    static std::optional<PictureFill> Of(const Graphic& g, Rect r, float alpha, TextureSurfaceCache* cache,
                                         bool fadeInPaint = false);
    ~PictureFill();
    PictureFill(PictureFill&& other) noexcept;
    PictureFill& operator=(PictureFill&&) = delete;
    PictureFill(const PictureFill&) = delete;

    // `ownSource`: through a surface object of its own over the texture's pixels, so that a
    // thread may paint while the main thread draws from the same converted texture (cairo's
    // surface objects are not safe to share between threads; their pixels are, read-only).
    void Paint(cairo_t* cr, bool ownSource = false) const;

private:
    PictureFill() = default;
    void TakePixels();

    Rect rect;
    // The part of the rect that shows (an Image of type Filled).
    bool filled = false;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // A texture, or else a flat colour.
    bool textured = false;
    TextureSource source;
    // The converted texture's pixels, taken on the main thread (a thread painting with `ownSource`
    // never touches the shared surface object itself).
    unsigned char* pixels = nullptr;
    int format = 0, width = 0, height = 0, stride = 0;
    Color colour;
    float alpha = 1;
    float textureAlpha = 1;
};

}  // namespace engine
