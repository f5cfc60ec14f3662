/*
 * Turns an Image or RawImage into a description of its fill, then paints that onto a cairo
 * context. Of() settles the rectangle, colour and partial-fill settings and, for a textured
 * graphic, a prepared source surface whose pixel address and layout TakePixels records. Paint
 * builds the path and fills it from that source or with the flat colour. The destructor releases
 * the surface, so `pixels` is usable only while the fill, or the one it was moved into, lives.
 */
#include "engine/render/PictureFill.h"

#include <cairo.h>

#include <algorithm>
#include <utility>
#include <cmath>

#include "engine/core/Texture.h"
#include "engine/ui/RawImage.h"

namespace engine {

// An empty result means there is nothing to paint: an unfilled Filled image, a sprite without its
// texture, or another kind of graphic. An Image with no sprite still yields a fill, in its flat
// colour.
std::optional<PictureFill> PictureFill::Of(const Graphic& g, Rect r, float alpha, TextureSurfaceCache* cache,
                                           bool fadeInPaint) {
    PictureFill f;
    f.alpha = alpha;
    if (auto* img = dynamic_cast<const Image*>(&g)) {
        if (img->type == Image::Type::Filled && img->fillAmount <= 0) return std::nullopt;
        const Sprite* sprite = img->activeSprite().get();
        const Texture* tex = sprite ? sprite->texture.get() : nullptr;
        // A sprite whose package was unloaded shows nothing: no white box on the way out of a scene.
        if (sprite && !tex) return std::nullopt;
        Rect uv{0, 0, 1, 1};
        if (tex && tex->width > 0 && tex->height > 0) {
            Rect sr = sprite->rect;
            // A sprite at (64, 0) sized 32 x 32 in a 128 x 64 texture gives uv {0.5, 0, 0.25,
            // 0.5}. A sprite rect without area keeps the whole texture.
            if (sr.width > 0 && sr.height > 0)
                uv = {sr.x / tex->width, sr.y / tex->height, sr.width / tex->width, sr.height / tex->height};
            if (img->preserveAspect) {
                float sw = uv.width * tex->width, sh = uv.height * tex->height;
                // The smaller ratio fits both sides: a 100 x 50 sprite in a 200 x 200 rect scales
                // by 2 to 200 x 100 and is centred with 50 left above and below. A partial fill
                // then runs over this fitted rect.
                float scale = std::min(r.width / sw, r.height / sh);
                Rect fit{0, 0, sw * scale, sh * scale};
                fit.x = r.x + (r.width - fit.width) / 2;
                fit.y = r.y + (r.height - fit.height) / 2;
                r = fit;
            }
        }
        f.rect = r;
        const float amount = Clamp01(img->fillAmount);
        // At an amount of 1 or more the whole rect shows, so Paint can take the plain rectangle
        // path.
        f.filled = img->type == Image::Type::Filled && amount < 1;
        f.fillMethod = img->fillMethod;
        f.fillOrigin = img->fillOrigin;
        f.fillClockwise = img->fillClockwise;
        f.fillAmount = amount;
        f.colour = img->color;
        if (tex) {
            Color tint = img->color;
            tint.a = Clamp01(tint.a * alpha);
            // Moves the combined opacity out of the tint, so the source is prepared without it and
            // Paint applies it through `textureAlpha`: a colour alpha of 0.5 under 0.8 puts 0.4
            // there.
            if (fadeInPaint) std::swap(tint.a, f.textureAlpha);
            f.textured = true;
            f.source = PrepareTextureFill(cache, *tex, r, uv, tint, false);
            f.TakePixels();
        }
        return f;
    }
    if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
        f.rect = r;
        f.colour = raw->color;
        if (raw->texture) {
            Color tint = raw->color;
            tint.a = Clamp01(tint.a * alpha);
            if (fadeInPaint) std::swap(tint.a, f.textureAlpha);
            f.textured = true;
            f.source = PrepareTextureFill(cache, *raw->texture, r, raw->uvRect, tint, true);
            f.TakePixels();
        }
        return f;
    }
    return std::nullopt;
}

void PictureFill::TakePixels() {
    if (!source.surface || cairo_surface_status(source.surface) != CAIRO_STATUS_SUCCESS) return;
    // Cairo requires a flush before a surface's memory is read directly, so that pending drawing
    // has reached it.
    cairo_surface_flush(source.surface);
    pixels = cairo_image_surface_get_data(source.surface);
    format = int(cairo_image_surface_get_format(source.surface));
    width = cairo_image_surface_get_width(source.surface);
    height = cairo_image_surface_get_height(source.surface);
    stride = cairo_image_surface_get_stride(source.surface);
}

PictureFill::~PictureFill() {
    if (source.surface) cairo_surface_destroy(source.surface);
}

PictureFill::PictureFill(PictureFill&& o) noexcept
    : rect(o.rect),
      filled(o.filled),
      fillMethod(o.fillMethod),
      fillOrigin(o.fillOrigin),
      fillClockwise(o.fillClockwise),
      fillAmount(o.fillAmount),
      textured(o.textured),
      source(o.source),
      pixels(o.pixels),
      format(o.format),
      width(o.width),
      height(o.height),
      stride(o.stride),
      colour(o.colour),
      alpha(o.alpha),
      textureAlpha(o.textureAlpha) {
    // The moved-from fill gives up the surface, so only one destructor releases it; `pixels` stays
    // valid because the memory has not moved.
    o.source.surface = nullptr;
}

// The radial case leaves its clip on `cr`, so a caller that goes on drawing needs cairo_save and
// cairo_restore around the call.
void PictureFill::Paint(cairo_t* cr, bool ownSource) const {
    const Rect r = rect;
    if (!filled) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    } else {
        const float f = fillAmount;
        switch (fillMethod) {
            case Image::FillMethod::Horizontal:
                // Origin 1 grows from the right edge: x 10, width 100 and amount 0.25 fill from 85
                // to 110.
                cairo_rectangle(cr, fillOrigin == 1 ? r.xMax() - r.width * f : r.x, r.y, r.width * f, r.height);
                break;
            case Image::FillMethod::Vertical:
                cairo_rectangle(cr, r.x, fillOrigin == 1 ? r.yMax() - r.height * f : r.y, r.width, r.height * f);
                break;
            case Image::FillMethod::Radial360: {
                // Local space is y up, so angles grow anticlockwise on the screen. The pie clips;
                // the rect is what gets filled.
                static constexpr double kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
                // Origins 0 to 3 start at the bottom, right, top and left. From the top, clockwise
                // at 0.25, the angle falls from pi/2 to 0 and covers the upper right quarter.
                double start = kStart[std::clamp(fillOrigin, 0, 3)];
                double sweep = 2 * kPi * f;
                Vec2 c = r.center();
                // The full diagonal puts the arc beyond the corners, so only the pie's straight
                // sides cut the rect.
                double radius = std::hypot(r.width, r.height);
                cairo_move_to(cr, c.x, c.y);
                if (fillClockwise)
                    cairo_arc_negative(cr, c.x, c.y, radius, start, start - sweep);
                else
                    cairo_arc(cr, c.x, c.y, radius, start, start + sweep);
                cairo_close_path(cr);
                // cairo_clip also clears the path, leaving just the rectangle to be filled.
                cairo_clip(cr);
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
                break;
            }
        }
    }
    if (textured && ownSource && pixels) {
        TextureSource own = source;
        // Wraps the same memory in a second surface without copying it, so `source.surface` is not
        // touched here and must outlive the use of this one.
        own.surface = cairo_image_surface_create_for_data(pixels, cairo_format_t(format), width, height, stride);
        FillFromSource(cr, own, textureAlpha);
        cairo_surface_destroy(own.surface);
    } else if (textured && !ownSource) {
        FillFromSource(cr, source, textureAlpha);  // an empty texture fills nothing
    } else if (!textured) {
        SetSource(cr, colour, alpha);
        cairo_fill(cr);
    }
}

}  // namespace engine
