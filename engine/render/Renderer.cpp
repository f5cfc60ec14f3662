#include "engine/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <bit>
#include <cstring>
#include <fstream>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/GraphicCache.h"
#include "engine/render/PictureFill.h"
#include "engine/render/SurfaceMemory.h"
#include "engine/render/TextDraw.h"
#include "engine/render/TextureFill.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

// a after b.
Affine2D Compose(const Affine2D& a, const Affine2D& b) {
    return {a.a * b.a + a.c * b.b, a.b * b.a + a.d * b.b, a.a * b.c + a.c * b.d,
            a.b * b.c + a.d * b.d, a.a * b.tx + a.c * b.ty + a.tx, a.b * b.tx + a.d * b.ty + a.ty};
}

uint8_t Unpremultiply(uint32_t channel, uint32_t alpha) {
    return uint8_t(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Draws one graphic with cairo's current matrix as its local space; alpha is the canvas groups'.
// A picture's alpha is applied as it is painted, so that a fade converts its texture once, not
// once a frame.
void PaintGraphic(cairo_t* cr, TextureSurfaceCache* cache, const Graphic& g, Rect r, float alpha) {
    if (auto* text = dynamic_cast<const Text*>(&g))
        DrawText(cr, *text, r, alpha);
    else if (auto fill = PictureFill::Of(g, r, alpha, cache, true))
        fill->Paint(cr);
}

template <class T>
void Append(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

void AppendTexture(std::string& key, const Texture* tex) {
    if (!tex) {
        Append(key, uint64_t(0));
        return;
    }
    Append(key, tex->id());
    Append(key, tex->version());
    Append(key, tex->width);
    Append(key, tex->height);
    Append(key, tex->rgba.data());
    Append(key, tex->rgba.size());
    Append(key, tex->wrap);
}

// Everything that shapes a graphic's pixels in its own drawn copy: what it shows, its colour, its
// rect (not its turn and scale, compared apart; not where it lands; not the groups' alpha).
// False for something that draws nothing.
bool GraphicKey(const Graphic& g, Rect r, std::string& key) {
    key.clear();
    Append(key, r);
    Append(key, g.color);
    if (auto* img = dynamic_cast<const Image*>(&g)) {
        key += 'I';
        const Sprite* sprite = img->activeSprite().get();
        AppendTexture(key, sprite ? sprite->texture.get() : nullptr);
        if (sprite) Append(key, sprite->rect);
        Append(key, img->type);
        Append(key, img->fillMethod);
        Append(key, img->fillOrigin);
        Append(key, img->fillClockwise);
        Append(key, img->fillAmount);
        Append(key, img->preserveAspect);
        return true;
    }
    if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
        key += 'R';
        AppendTexture(key, raw->texture.get());
        Append(key, raw->uvRect);
        return true;
    }
    if (auto* text = dynamic_cast<const Text*>(&g)) {
        if (text->text().empty() || text->fontSize <= 0) return false;
        key += 'T';
        Append(key, text->fontStyle);
        Append(key, text->fontSize);
        Append(key, text->alignment);
        Append(key, text->lineSpacing);
        Append(key, text->font.size());
        key += text->font;
        key += text->text();
        return true;
    }
    return false;
}

// The part of a graphic's own space that it can cover: its rect, and for a label the lines as they
// are laid out (they may run past the rect), with room for antialiased edges and glyph overhangs.
Rect LocalBounds(const Graphic& g, Rect r, const cairo_matrix_t& cm) {
    // Upright pictures and fills need no room for antialiased edges: their copy then has no
    // transparent frame, and an opaque one is laid down as a plain copy of its rows.
    float pad = cm.xy == 0 && cm.yx == 0 ? 0 : 1;
    if (auto* label = dynamic_cast<const Text*>(&g)) {
        r = TextBounds(*label, r);
        pad = label->fontSize * 0.5f + 2;
    }
    return {r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
}

uint64_t Digest(std::string_view bytes) { return std::hash<std::string_view>()(bytes); }

// A local rect's corners through cairo's matrix: their least and greatest device x and y.
struct Corners {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
};
Corners Through(Rect b, const cairo_matrix_t& cm) {
    Corners c;
    for (Vec2 p : {Vec2{b.x, b.y}, Vec2{b.xMax(), b.y}, Vec2{b.x, b.yMax()}, Vec2{b.xMax(), b.yMax()}}) {
        const double dx = cm.xx * p.x + cm.xy * p.y + cm.x0, dy = cm.yx * p.x + cm.yy * p.y + cm.y0;
        c.x0 = std::min(c.x0, dx), c.y0 = std::min(c.y0, dy), c.x1 = std::max(c.x1, dx), c.y1 = std::max(c.y1, dy);
    }
    return c;
}

cairo_matrix_t Matrix(const double cm[6]) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, cm[0], cm[1], cm[2], cm[3], cm[4], cm[5]);
    return m;
}

// The device pixels a local rect can touch through cairo's matrix (a turned edge's antialiasing
// included).
PixelBox DeviceBounds(Rect b, const cairo_matrix_t& cm) {
    const Corners c = Through(b, cm);
    constexpr double kFar = 1 << 24;  // a box beyond this is off every pass anyway
    auto at = [&](double v) { return int(std::clamp(v, -kFar, kFar)); };
    return {at(std::floor(c.x0)) - 1, at(std::floor(c.y0)) - 1, at(std::ceil(c.x1)) + 1, at(std::ceil(c.y1)) + 1};
}
}  // namespace

Renderer::Renderer(Engine& engine, bool enabled)
    : EngineSystem(engine, FrameStage::Draw,
                   [this] {
                       if (!enabled_) return;
                       if (onDemand_ && !CameraDrawsIntoATexture()) {
                           due_ = true;
                           ++frames_;
                           return;
                       }
                       Draw();
                   }),
      engine_(engine),
      enabled_(enabled) {}

Renderer::~Renderer() {
    if (backdrop_.surface) cairo_surface_destroy(backdrop_.surface);
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

int Renderer::AddBackground(BackgroundDrawer draw) {
    int id = nextBackground_++;
    backgrounds_.push_back({id, std::move(draw)});
    return id;
}

void Renderer::RemoveBackground(int id) {
    std::erase_if(backgrounds_, [id](const Background& b) { return b.id == id; });
}

void Renderer::EnsureSurface() {
    int w = std::max(1, engine_.screenWidth()), h = std::max(1, engine_.screenHeight());
    if (surface_ && w == width_ && h == height_) return;
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    width_ = w;
    height_ = h;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr_ = cairo_create(surface_);
    worker_.KeepSpares(size_t(w) * size_t(h) * 4);
    damage_.Forget();
}

void Renderer::Draw() {
    Paint();
    due_ = false;
    ++frames_;
}

// The frame the Draw stage left due; the reads call it first. The state drawn is the one the stage
// saw, as long as a read comes before the next frame's updates (the reads' callers are between
// frames or in end-of-frame routines).
void Renderer::DrawDue() const {
    if (!due_) return;
    due_ = false;
    const_cast<Renderer*>(this)->Paint();
}

bool Renderer::CameraDrawsIntoATexture() const {
    for (Camera* camera : Camera::Enabled())
        if (camera->isActiveAndEnabled() && camera->targetTexture) return true;
    return false;
}

void Renderer::Paint() {
    EnsureSurface();
    cairo_t* cr = cr_;
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    pass_ = {cr_, width_, height_, false, {}, nullptr};
    ops_.clear();
    const auto& roots = engine_.RootTransforms();
    mask_ = nullptr;
    for (size_t i = 0; i < roots.size(); ++i) DrawTree(*roots[i], nullptr, 1.0f);
    const size_t cover = FindCover();
    // Only what changed since the last frame is drawn again. The background drawers' pictures (a
    // camera's) change by themselves: under them the frame is drawn whole.
    if (cover == kNoCover && !backgrounds_.empty()) damage_.Forget();
    const size_t first = cover == kNoCover ? 0 : cover;
    MarkOps(first);
    uint64_t base = 0;  // what lies under the ops: the clear colour, or nothing (an opaque first op)
    if (cover == kNoCover) base = Digest({reinterpret_cast<const char*>(&clearColor), sizeof clearColor}) | 1;
    const size_t top = Backdrop(first, cover == kNoCover, base);
    const Damage::Result& todo = damage_.Next(marks_, base, width_, height_);
    if (todo.whole) {
        PlayOverBackdrop(first, top, cover == kNoCover, nullptr);
    } else {
        // Each box under a clip of its own: one upright rectangle keeps cairo on the same paths,
        // and the same pixels, as a frame drawn whole. A box starts from the bottom again, so boxes
        // that overlap draw the same pixels twice, never blend them twice.
        for (const PixelBox& b : todo.boxes) {
            cairo_save(cr);
            cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
            cairo_clip(cr);
            PlayOverBackdrop(first, top, cover == kNoCover, &b);
            cairo_restore(cr);
        }
    }
    cairo_surface_flush(surface_);
    if (todo.whole)
        ++damageStats_.whole;
    else
        ++(todo.boxes.empty() ? damageStats_.unchanged : damageStats_.partial);
    if (verifyDamage_) VerifyDamage(first, cover == kNoCover);
    for (Camera* camera : Camera::Enabled())
        if (camera->isActiveAndEnabled()) DrawCamera(*camera);
    textures_.EndFrame();
    graphics_.EndFrame();
}

void Renderer::VerifyDamage(size_t first, bool clear) {
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_t* cr = cairo_create(whole);
    pass_.cr = cr;
    PlayScreen(first, clear, nullptr);
    pass_.cr = cr_;
    cairo_destroy(cr);
    cairo_surface_flush(whole);
    const int stride = cairo_image_surface_get_stride(surface_);
    const uint8_t* a = cairo_image_surface_get_data(surface_);
    const uint8_t* b = cairo_image_surface_get_data(whole);
    for (int y = 0; y < height_; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(a + size_t(y) * stride);
        const auto* rb = reinterpret_cast<const uint32_t*>(b + size_t(y) * stride);
        for (int x = 0; x < width_; ++x)
            if ((ra[x] ^ rb[x]) & 0xFFFFFFu) ++damageStats_.mismatches;
    }
    cairo_surface_destroy(whole);
}

size_t Renderer::Backdrop(size_t first, bool clear, uint64_t base) {
    // The ops over the whole screen at the bottom (after the opaque one, or the clear colour).
    // Not over the background drawers' pictures, which change by themselves.
    if (clear && !backgrounds_.empty()) return first;
    size_t top = clear ? first : first + 1;
    while (top < ops_.size()) {
        const DrawOp& op = ops_[top];
        const PixelBox& b = op.bounds;
        if (op.kind == DrawOp::Kind::ClipBegin || op.kind == DrawOp::Kind::ClipEnd || b.x0 > 0 || b.y0 > 0 ||
            b.x1 < width_ || b.y1 < height_)
            break;
        ++top;
    }
    // Worth a copy of its own only with something drawn over the opaque bottom.
    if (top - first < (clear ? 1u : 2u)) {
        if (backdrop_.surface) cairo_surface_destroy(backdrop_.surface);
        backdrop_ = {};
        return first;
    }
    std::string& look = lookScratch_;
    look.assign(reinterpret_cast<const char*>(&base), sizeof base);
    for (size_t i = first; i < top; ++i) look.append(reinterpret_cast<const char*>(&ops_[i].look), sizeof ops_[i].look);
    const uint64_t digest = Digest(look) | 1;
    if (backdrop_.surface && backdrop_.look == digest) return top;
    // Made once it held for a frame: a backdrop that changes every frame (a fade) is drawn as it is.
    if (backdrop_.seen != digest) {
        backdrop_.seen = digest;
        return first;
    }
    if (!backdrop_.surface || cairo_image_surface_get_width(backdrop_.surface) != width_ ||
        cairo_image_surface_get_height(backdrop_.surface) != height_) {
        if (backdrop_.surface) cairo_surface_destroy(backdrop_.surface);
        backdrop_.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    }
    cairo_t* cr = cairo_create(backdrop_.surface);
    pass_.cr = cr;
    PlayScreen(first, clear, nullptr, top);
    pass_.cr = cr_;
    cairo_destroy(cr);
    cairo_surface_flush(backdrop_.surface);
    backdrop_.look = digest;
    return top;
}

void Renderer::PlayOverBackdrop(size_t first, size_t top, bool clear, const PixelBox* box) {
    if (top == first) {
        PlayScreen(first, clear, box);
        return;
    }
    cairo_t* cr = pass_.cr;
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, backdrop_.surface, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Play(top, box);
}

void Renderer::PlayScreen(size_t first, bool clear, const PixelBox* box, size_t end) {
    cairo_t* cr = pass_.cr;
    if (clear) {
        // The clear colour goes down with the first background drawn (a camera's whole opaque
        // picture takes its place: a fill of the screen saved in every frame).
        DrawContext dc(cr, width_, height_, &textures_);
        dc.ClearFirst(clearColor);
        auto list = backgrounds_;  // a drawer may remove itself
        for (auto& b : list) {
            cairo_save(cr);
            b.draw(dc);
            cairo_restore(cr);
        }
        dc.Finish();
    }
    Play(first, box, end);
}

void Renderer::DrawCamera(Camera& camera) {
    RenderTexture* target = camera.targetTexture.get();
    if (!target || target->width <= 0 || target->height <= 0) return;
    const RectTransform& frame = camera.transform();
    const Rect r = frame.rect();
    auto toLocal = LocalToScreen(frame).Inverse();
    if (!toLocal || r.width <= 0 || r.height <= 0) return;  // an edge-on camera sees nothing
    const float W = float(target->width), H = float(target->height);
    const Affine2D fit{W / r.width, 0, 0, H / r.height, -r.x * W / r.width, -r.y * H / r.height};

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target->width, target->height);
    cairo_t* cr = cairo_create(surface);
    const Pass screen = pass_;
    pass_ = {cr, target->width, target->height, true, Compose(fit, *toLocal), &camera};
    ops_.clear();
    mask_ = nullptr;
    if (GameObject* subject = camera.subject.get())
        DrawTree(subject->transform(), nullptr, 1.0f);
    else
        for (RectTransform* root : engine_.RootTransforms()) DrawTree(*root, nullptr, 1.0f);
    const size_t cover = FindCover();
    if (cover == kNoCover) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        SetSource(cr, camera.backgroundColor, 1);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    Play(cover == kNoCover ? 0 : cover, nullptr);
    pass_ = screen;
    cairo_surface_flush(surface);

    // Premultiplied native-endian ARGB words -> R, G, B, A bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    target->rgba.resize(size_t(target->width) * target->height * 4);
    for (int y = 0; y < target->height; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* dst = target->rgba.data() + size_t(y) * target->width * 4;
        for (int x = 0; x < target->width; ++x, dst += 4) {
            const uint32_t p = src[x], a = p >> 24;
            if (a == 0) {
                std::memset(dst, 0, 4);
                continue;
            }
            dst[0] = Unpremultiply((p >> 16) & 0xFF, a);
            dst[1] = Unpremultiply((p >> 8) & 0xFF, a);
            dst[2] = Unpremultiply(p & 0xFF, a);
            dst[3] = uint8_t(a);
        }
    }
    target->MarkChanged();
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void Renderer::DrawTree(RectTransform& t, const WorldMatrix* parent, float alpha) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    alpha = CanvasGroup::Combine({alpha, true, true}, go).alpha;
    if (alpha <= 0) return;
    const int height = pass_.height;
    const WorldMatrix world = parent ? WorldMatrix::Child(*parent, t) : WorldMatrix::Of(t);
    const Affine2D m = pass_.hasView ? Compose(pass_.view, world.ToScreen()) : world.ToScreen();
    const Rect r = t.rect();
    auto* mask = go.GetComponent<RectMask2D>();
    const bool clip = mask && mask->enabled();
    const size_t beginAt = ops_.size();
    if (clip) {
        if (std::fabs(m.Determinant()) < 1e-9f) return;  // an edge-on mask shows nothing
        DrawOp op;
        op.kind = DrawOp::Kind::ClipBegin;
        const double cm[6] = {m.a, -m.b, m.c, -m.d, m.tx, double(height - m.ty)};
        std::copy(cm, cm + 6, op.cm);
        op.r = r;
        op.who = &t;
        op.mask = mask_;
        ops_.push_back(op);
    }
    const void* outerMask = mask_;
    if (clip) mask_ = &t;
    for (auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled()) DrawGraphic(*g, m, r, alpha);
    }
    const auto& kids = t.children();
    for (size_t i = 0; i < kids.size(); ++i) DrawTree(*kids[i], &world, alpha);
    mask_ = outerMask;
    if (clip) {
        DrawOp end = ops_[beginAt];
        end.kind = DrawOp::Kind::ClipEnd;
        ops_.push_back(end);
    }
}

void Renderer::DrawGraphic(const Graphic& g, const Affine2D& m, Rect r, float alpha) {
    if (std::fabs(m.Determinant()) < 1e-9f) return;
    // Local space (y up) onto the device (y down), landing on a whole pixel: a graphic that moves
    // without turning keeps the same pixels, and its copy stays valid.
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, -m.b, m.c, -m.d, std::round(m.tx), std::round(pass_.height - m.ty));
    const int ox = int(cm.x0), oy = int(cm.y0);
    std::string& key = keyScratch_;
    if (!GraphicKey(g, r, key)) return;
    // Wholly off the pass: nothing to draw (a label's lines may run past its rect, so it gets room).
    {
        float mx = 1, my = 1;
        if (auto* label = dynamic_cast<const Text*>(&g)) {
            mx = label->fontSize * 2;
            my = std::max(r.height, label->fontSize * label->lineSpacing * 4);
        }
        const Corners c = Through({r.x - mx, r.y - my, r.width + 2 * mx, r.height + 2 * my}, cm);
        if (c.x0 >= pass_.width || c.y0 >= pass_.height || c.x1 <= 0 || c.y1 <= 0) return;
    }
    DrawOp op;
    op.graphic = &g;
    const double local[6] = {cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0};
    std::copy(local, local + 6, op.cm);
    op.r = r;
    op.alpha = alpha;
    op.ox = ox;
    op.oy = oy;
    op.who = &g;
    op.mask = mask_;
    // On the screen, the look of a graphic drawn straight (a laid copy's is its copy's, in
    // MarkOps): its key, where and how it lands, and its mask.
    auto push = [&] {
        if (op.kind == DrawOp::Kind::Straight && !pass_.tag) {
            std::string& look = lookScratch_;
            look.assign(key);
            look.append(reinterpret_cast<const char*>(local), sizeof local);
            look.append(reinterpret_cast<const char*>(&alpha), sizeof alpha);
            look.append(reinterpret_cast<const char*>(&mask_), sizeof mask_);
            op.look = Digest(look);
            op.keyDigest = Digest(key);
        }
        ops_.push_back(op);
    };
    // An upright plain rectangle is as quick to fill as to copy: it keeps no copy.
    if (auto* img = dynamic_cast<const Image*>(&g);
        img && !img->activeSprite() && img->type == Image::Type::Simple && cm.xy == 0 && cm.yx == 0) {
        op.kind = DrawOp::Kind::Straight;
        op.opaqueFill = img->color.a * alpha >= 1;
        push();
        return;
    }
    GraphicCache::Entry& e = graphics_.Find(g, pass_.tag);
    op.entry = &e;
    // In real time a picture's copy is made by the worker while frames go on; the virtual clock
    // makes it here, so that every frame is exact.
    const bool onWorker = engine_.realTime();
    if (e.job && (!onWorker || worker_.Ready(*e.job))) TakeCopy(e);
    const long long frame = graphics_.frame();
    bool straight = e.tooLarge;
    // A turn or scale that moves no corner of the rect by more than a quarter pixel keeps the copy.
    const double extent = std::max(std::fabs(r.x), std::fabs(r.xMax())) + std::max(std::fabs(r.y), std::fabs(r.yMax()));
    const double drift = std::max({std::fabs(cm.xx - e.matrix[0]), std::fabs(cm.yx - e.matrix[1]),
                                   std::fabs(cm.xy - e.matrix[2]), std::fabs(cm.yy - e.matrix[3])});
    const bool changed = e.key != key || drift * extent > 0.25;
    // The copy's extent: the local bounds through the turn and scale, in whole pixels. False when
    // it would be too large to keep (drawn straight each frame).
    int ix = 0, iy = 0, w = 0, h = 0;
    auto copyExtent = [&] {
        cairo_matrix_t turn = cm;  // its own space: not where it lands
        turn.x0 = turn.y0 = 0;
        const auto [x0, y0, x1, y1] = Through(LocalBounds(g, r, cm), turn);
        const double dw = std::ceil(x1) - std::floor(x0), dh = std::ceil(y1) - std::floor(y0);
        const double screenArea = double(width_) * height_;
        if (!(dw > 0 && dh > 0) || dw > 8192 || dh > 8192 || dw * dh > 4 * screenArea) return false;
        ix = int(std::floor(x0)), iy = int(std::floor(y0)), w = int(dw), h = int(dh);
        return true;
    };
    // Wholly off the pass: nothing to draw yet (the copy is made once it shows).
    auto offPass = [&] { return ox + ix >= pass_.width || oy + iy >= pass_.height || ox + ix + w <= 0 || oy + iy + h <= 0; };
    if (onWorker) {
        // One copy in the making at a time; a look that changed meanwhile is taken up once it is
        // done. Until then the last ready copy is drawn.
        if (!e.job && (changed || (!e.surface && !e.tooLarge))) {
            e.matrix = {cm.xx, cm.yx, cm.xy, cm.yy};
            e.key = key;
            e.lastChange = frame;
            e.tooLarge = !copyExtent();
            if (e.tooLarge) {
                graphics_.SetSurface(e, nullptr, 0, 0);
            } else {
                if (offPass()) return;
                const double local[6] = {cm.xx, cm.yx, cm.xy, cm.yy, double(-ix), double(-iy)};
                if (auto* label = dynamic_cast<const Text*>(&g)) {
                    e.job = std::make_shared<CopyJob>(*label, r, w, h, local);
                } else {
                    auto fill = PictureFill::Of(g, r, 1.0f, &textures_, true);
                    if (!fill) return;
                    e.job = std::make_shared<CopyJob>(std::move(*fill), w, h, local);
                }
                e.jobX0 = ix;
                e.jobY0 = iy;
                worker_.Submit(e.job);
            }
        }
        op.kind = e.tooLarge ? DrawOp::Kind::Straight : e.surface ? DrawOp::Kind::Lay : DrawOp::Kind::Await;
        if (op.kind == DrawOp::Kind::Await && !e.job) return;
        push();
        return;
    }
    if (changed) {
        e.matrix = {cm.xx, cm.yx, cm.xy, cm.yy};
        // Changing in frames one after another: drawn straight until it holds still.
        straight = e.lastChange == frame - 1;
        e.key = key;
        e.lastChange = frame;
        e.tooLarge = false;
        graphics_.SetSurface(e, nullptr, 0, 0);
    }
    if (!straight && !e.surface) {
        if (!copyExtent()) {
            e.tooLarge = true;
            straight = true;
        } else {
            if (offPass()) return;
            cairo_surface_t* copy = surface_memory::NewSurface(w, h, true);
            cairo_t* ccr = cairo_create(copy);
            cairo_matrix_t local = cm;
            local.xx = e.matrix[0], local.yx = e.matrix[1], local.xy = e.matrix[2], local.yy = e.matrix[3];
            local.x0 = -ix;
            local.y0 = -iy;
            cairo_set_matrix(ccr, &local);
            PaintGraphic(ccr, &textures_, g, r, 1.0f);
            cairo_destroy(ccr);
            cairo_surface_flush(copy);
            graphics_.SetSurface(e, copy, ix, iy);
            e.shape = ShapeOf(copy);
        }
    }
    op.kind = straight ? DrawOp::Kind::Straight : DrawOp::Kind::Lay;
    push();
}

void Renderer::TakeCopy(GraphicCache::Entry& e) {
    std::shared_ptr<CopyJob> job = std::move(e.job);
    worker_.Finish(*job);
    graphics_.SetSurface(e, job->TakeResult(), e.jobX0, e.jobY0);
    e.shape = job->shape();
}

bool Renderer::Covers(const DrawOp& op) const {
    if (op.kind == DrawOp::Kind::Straight) {
        // A panel of one opaque colour (a loading cover, a backdrop) over the whole pass.
        if (!op.opaqueFill) return false;
        const double xa = op.cm[0] * op.r.x + op.cm[4], xb = op.cm[0] * op.r.xMax() + op.cm[4];
        const double ya = op.cm[3] * op.r.y + op.cm[5], yb = op.cm[3] * op.r.yMax() + op.cm[5];
        return std::min(xa, xb) <= 0 && std::min(ya, yb) <= 0 && std::max(xa, xb) >= pass_.width &&
               std::max(ya, yb) >= pass_.height;
    }
    const GraphicCache::Entry* e = op.entry;
    if (op.kind != DrawOp::Kind::Lay || !e || !e->surface || !e->shape.opaque || op.alpha < 1) return false;
    const int x = op.ox + e->x0, y = op.oy + e->y0;
    return x <= 0 && y <= 0 && x + cairo_image_surface_get_width(e->surface) >= pass_.width &&
           y + cairo_image_surface_get_height(e->surface) >= pass_.height;
}

void Renderer::MarkOps(size_t first) {
    marks_.clear();
    std::string& look = lookScratch_;
    for (size_t i = first; i < ops_.size(); ++i) {
        DrawOp& op = ops_[i];
        DrawMark mark;
        mark.who = uint64_t(uintptr_t(op.who)) * 4;
        switch (op.kind) {
            case DrawOp::Kind::ClipBegin:
            case DrawOp::Kind::ClipEnd:
                mark.who += op.kind == DrawOp::Kind::ClipBegin ? 1 : 2;
                look.assign(reinterpret_cast<const char*>(op.cm), sizeof op.cm);
                look.append(reinterpret_cast<const char*>(&op.r), sizeof op.r);
                look.append(reinterpret_cast<const char*>(&op.mask), sizeof op.mask);
                mark.look = Digest(look);
                mark.bounds = DeviceBounds(op.r, Matrix(op.cm));
                break;
            case DrawOp::Kind::Straight: {
                mark.look = op.look;
                const cairo_matrix_t cm = Matrix(op.cm);
                const auto* label = dynamic_cast<const Text*>(op.graphic);
                Rect local;
                if (label && op.entry) {
                    // A label is laid out once per look, not once a frame.
                    GraphicCache::Entry& e = *op.entry;
                    if (e.boundsKey != op.keyDigest) {
                        e.boundsKey = op.keyDigest;
                        e.textBounds = LocalBounds(*op.graphic, op.r, cm);
                    }
                    local = e.textBounds;
                } else {
                    local = LocalBounds(*op.graphic, op.r, cm);
                }
                mark.bounds = DeviceBounds(local, cm);
                // Upright boxes of pixels may be cut by a clip as they are; a turned shape, a
                // label's glyphs or a pie of a filled picture are drawn whole.
                const auto* img = dynamic_cast<const Image*>(op.graphic);
                mark.uncut = op.cm[1] != 0 || op.cm[2] != 0 || label || (img && img->type == Image::Type::Filled);
                break;
            }
            case DrawOp::Kind::Lay:
            case DrawOp::Kind::Await: {
                const GraphicCache::Entry& e = *op.entry;
                if (!e.surface) continue;  // draws nothing
                const int x = op.ox + e.x0, y = op.oy + e.y0;
                look.assign(reinterpret_cast<const char*>(&e.serial), sizeof e.serial);
                look.append(reinterpret_cast<const char*>(&x), sizeof x);
                look.append(reinterpret_cast<const char*>(&y), sizeof y);
                look.append(reinterpret_cast<const char*>(&op.alpha), sizeof op.alpha);
                look.append(reinterpret_cast<const char*>(&op.mask), sizeof op.mask);
                mark.look = Digest(look);
                mark.bounds = {x, y, x + cairo_image_surface_get_width(e.surface), y + cairo_image_surface_get_height(e.surface)};
                break;
            }
        }
        op.bounds = mark.bounds;
        op.look = mark.look;
        marks_.push_back(mark);
    }
}

size_t Renderer::FindCover() {
    // From the top down to the first opaque copy that fills the whole pass outside any mask: what
    // lies under it cannot show, and is not laid down. The copies on the way are made ready.
    int depth = 0;
    for (size_t i = ops_.size(); i-- > 0;) {
        DrawOp& op = ops_[i];
        if (op.kind == DrawOp::Kind::ClipEnd) ++depth;
        if (op.kind == DrawOp::Kind::ClipBegin) --depth;
        if (op.kind == DrawOp::Kind::Await) {
            TakeCopy(*op.entry);
            op.kind = DrawOp::Kind::Lay;
        }
        if (depth == 0 && Covers(op)) return i;
    }
    return kNoCover;
}

void Renderer::Play(size_t first, const PixelBox* box, size_t end) {
    cairo_t* cr = pass_.cr;
    cairo_matrix_t cm;
    end = std::min(end, ops_.size());
    for (size_t i = first; i < end; ++i) {
        const DrawOp& op = ops_[i];
        const bool draws = op.kind != DrawOp::Kind::ClipBegin && op.kind != DrawOp::Kind::ClipEnd;
        if (box && draws && !op.bounds.Meets(*box)) continue;  // wholly outside the box drawn
        switch (op.kind) {
            case DrawOp::Kind::ClipBegin:
                cairo_save(cr);
                cairo_matrix_init(&cm, op.cm[0], op.cm[1], op.cm[2], op.cm[3], op.cm[4], op.cm[5]);
                cairo_set_matrix(cr, &cm);
                cairo_rectangle(cr, op.r.x, op.r.y, op.r.width, op.r.height);
                cairo_identity_matrix(cr);
                cairo_clip(cr);
                break;
            case DrawOp::Kind::ClipEnd:
                cairo_restore(cr);
                break;
            case DrawOp::Kind::Straight:
                cairo_save(cr);
                cairo_matrix_init(&cm, op.cm[0], op.cm[1], op.cm[2], op.cm[3], op.cm[4], op.cm[5]);
                cairo_set_matrix(cr, &cm);
                PaintGraphic(cr, &textures_, *op.graphic, op.r, op.alpha);
                cairo_new_path(cr);
                cairo_restore(cr);
                break;
            case DrawOp::Kind::Await:
            case DrawOp::Kind::Lay: {
                const GraphicCache::Entry& e = *op.entry;
                if (!e.surface) break;
                cairo_save(cr);
                cairo_identity_matrix(cr);
                const int x = op.ox + e.x0, y = op.oy + e.y0;
                cairo_set_source_surface(cr, e.surface, x, y);
                if (op.alpha >= 1 && e.shape.opaque) {
                    // A plain copy of the rows, bounded by the copy itself (SOURCE would clear the rest).
                    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(e.surface),
                                    cairo_image_surface_get_height(e.surface));
                    cairo_fill(cr);
                } else if (!e.shape.boxes.empty()) {
                    // Blended over what is there, only where the copy holds anything.
                    for (const auto& b : e.shape.boxes) cairo_rectangle(cr, x + b.x, y + b.y, b.width, b.height);
                    if (op.alpha >= 1) {
                        cairo_fill(cr);
                    } else {
                        cairo_clip(cr);
                        cairo_paint_with_alpha(cr, op.alpha);
                    }
                }
                cairo_new_path(cr);
                cairo_restore(cr);
                break;
            }
        }
    }
}

namespace {
// A read-back rectangle in whole screen pixels (lower-left origin), or nothing.
struct PixelRect {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    bool valid = false;
};

PixelRect ToPixels(Rect sr) {
    PixelRect r;
    // A rectangle from layout arithmetic can be anything: nothing non-finite, nothing huge.
    constexpr float kMaxSide = 16384, kMaxOffset = 1e6f;
    if (!std::isfinite(sr.x) || !std::isfinite(sr.y) || !std::isfinite(sr.width) || !std::isfinite(sr.height) ||
        std::fabs(sr.x) > kMaxOffset || std::fabs(sr.y) > kMaxOffset)
        return r;
    sr.width = std::clamp(sr.width, 0.0f, kMaxSide);
    sr.height = std::clamp(sr.height, 0.0f, kMaxSide);
    r.x0 = int(std::lround(sr.x));
    r.y0 = int(std::lround(sr.y));
    r.width = std::max(0, int(std::lround(sr.width)));
    r.height = std::max(0, int(std::lround(sr.height)));
    r.valid = true;
    return r;
}

typedef uint32_t __attribute__((may_alias)) Word;

// A row of framebuffer xRGB words as bytes R, G, B, 255 (a little-endian word A<<24 | B<<16 | G<<8
// | R): red and blue trade places. Shifts and masks, unlike a byte swap, let the compiler do many
// pixels at a time; compiled twice, for the baseline and for AVX2 (eight at a time), the second
// taken where the processor has it. (Chosen here rather than by the loader: a loader-run chooser
// runs before a sanitizer's runtime is up.)
[[gnu::always_inline]] inline void XrgbRowToRgbaLoop(const uint32_t* src, Word* dst, int n) {
    static_assert(std::endian::native == std::endian::little);
    for (int i = 0; i < n; ++i) {
        const uint32_t v = src[i];
        dst[i] = ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16) | 0xFF000000u;
    }
}
void XrgbRowToRgbaBaseline(const uint32_t* src, Word* dst, int n) { XrgbRowToRgbaLoop(src, dst, n); }
__attribute__((target("avx2"))) void XrgbRowToRgbaAvx2(const uint32_t* src, Word* dst, int n) {
    XrgbRowToRgbaLoop(src, dst, n);
}
void XrgbRowToRgba(const uint32_t* src, Word* dst, int n) {
    static const auto row = __builtin_cpu_supports("avx2") ? XrgbRowToRgbaAvx2 : XrgbRowToRgbaBaseline;
    row(src, dst, n);
}
}  // namespace

image::Image Renderer::ReadPixels(Rect sr) const {
    image::Image out;
    ReadPixels(sr, out);
    return out;
}

void Renderer::ReadPixels(Rect sr, image::Image& out) const {
    DrawDue();
    const PixelRect r = ToPixels(sr);
    if (!r.valid) {
        out = {};
        return;
    }
    const int x0 = r.x0, y0 = r.y0;
    out.width = r.width;
    out.height = r.height;
    const bool inside = x0 >= 0 && y0 >= 0 && x0 + out.width <= width_ && y0 + out.height <= height_ && surface_;
    out.rgba.resize(size_t(out.width) * out.height * 4);  // every byte is written below
    if (!inside) {
        // What lies beyond the screen reads as opaque black.
        typedef uint32_t __attribute__((may_alias)) Black;
        auto* w = reinterpret_cast<Black*>(out.rgba.data());
        std::fill(w, w + size_t(out.width) * out.height, 0xFF000000u);
    }
    if (!surface_) return;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // The framebuffer holds native-endian xRGB words; the picture wants R, G, B, A bytes.
    const int xBegin = std::max(0, -x0), xEnd = std::min(out.width, width_ - x0);
    for (int j = 0; j < out.height && xBegin < xEnd; ++j) {
        int screenY = y0 + out.height - 1 - j;  // lower-left origin
        int devY = height_ - 1 - screenY;
        if (devY < 0 || devY >= height_) continue;
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(devY) * stride) + x0;
        Word* dst = reinterpret_cast<Word*>(out.rgba.data() + size_t(j) * out.width * 4);
        XrgbRowToRgba(src + xBegin, dst + xBegin, xEnd - xBegin);
    }
}

Renderer::PixelView Renderer::Pixels() const {
    DrawDue();
    if (!surface_ || frames_ == 0) return {};
    cairo_surface_flush(surface_);
    return {cairo_image_surface_get_data(surface_), cairo_image_surface_get_width(surface_),
            cairo_image_surface_get_height(surface_), cairo_image_surface_get_stride(surface_)};
}

image::Image Renderer::Framebuffer() const {
    DrawDue();  // the first frame sets the size
    return ReadPixels({0, 0, float(width_), float(height_)});
}

std::vector<uint8_t> Renderer::EncodePng() const { return image::EncodePng(Framebuffer()); }

bool Renderer::SavePng(const std::string& path) const {
    auto bytes = EncodePng();
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

namespace render {
image::Image ReadPixels(Rect r) {
    auto* rr = Renderer::Current();
    return rr ? rr->ReadPixels(r) : image::Image{};
}
bool SaveScreenshot(const std::string& path) {
    auto* rr = Renderer::Current();
    return rr && rr->SavePng(path);
}
}  // namespace render

}  // namespace engine
