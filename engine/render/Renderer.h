#pragma once
// Draws the open scenes' UI each frame (the engine's Draw stage, after LateUpdate) into an RGB
// framebuffer of the screen's size, with cairo:
// - first the clear colour, then the background drawers (the camera picture) in the order added,
// - then every active object in drawing order: roots in order, an object before its children,
//   siblings in order (what comes later is drawn on top). An object's Image, RawImage and Text draw
//   with its turned and scaled transform, their colour times the alpha of every canvas group above;
//   a group with alpha 0 skips its subtree; a RectMask2D clips its subtree.
// Sprite rects are in texture pixels counted from the texture's lower-left corner.
//
// Read-back: ReadPixels(rect) copies what the last drawn frame holds, with rect in screen pixels
// from the lower-left (y up); the result has its top row first, like every engine picture. Call it
// from a routine after `co_await engine::EndOfFrame{}` to get this frame's picture. Pixels outside
// the screen read as black.
//
// Off-screen: after the screen, each enabled Camera with a target texture draws its part of the
// scene into that texture (see Camera.h).
//
// Drawing can be switched off (SetEnabled(false)); the framebuffer then keeps the last frame.
//
// Each graphic lands on a whole pixel. It is drawn once, turned and scaled, into a copy of its own
// that later frames lay down as they are while its look holds (GraphicCache); on the virtual
// clock what changes every frame is drawn straight. In real time the copies are made on a worker
// thread (CopyWorker): a frame lays each graphic's last ready copy and waits only for one that has
// none yet, so a change may show a frame or two late but no frame pays for it. A pass is walked
// into a list first; what an opaque copy over the whole pass hides is not laid down. On the screen
// only what changed since the last drawn frame is drawn again (Damage): the rest of the
// framebuffer already holds it. The framebuffer is the renderer's alone; only it draws there.
//
// Textures are converted for cairo once per change, not once per draw (TextureSurfaceCache, keyed
// by texture id and version): code that writes a texture's `rgba` directly must call
// MarkChanged() on it, or the next frames may still show the old pixels.
//
//   engine::Renderer renderer(engine);
//   engine.Step(1.0 / 60);
//   engine::image::Image shot = renderer.ReadPixels({0, 480, 1080, 960});
//   renderer.SavePng("/tmp/screen.png");
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/formats/Image.h"
#include "engine/render/CopyWorker.h"
#include "engine/render/Damage.h"
#include "engine/render/DrawContext.h"
#include "engine/render/GraphicCache.h"
#include "engine/render/TextureSurfaceCache.h"
#include "engine/ui/UiGeometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Camera;
class Engine;
class Graphic;
class RectTransform;

class Renderer : public EngineSystem<Renderer> {
public:
    explicit Renderer(Engine& engine, bool enabled = true);
    ~Renderer();

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) {
        if (!on) DrawDue();  // the framebuffer keeps the last frame the Draw stage had
        enabled_ = on;
    }
    // On demand, the Draw stage only notes that its frame is due, and the first read of the pixels
    // draws it (a run without a window whose frames are looked at now and then: most are never
    // drawn). While a camera draws into a texture every frame is drawn.
    void SetDrawOnDemand(bool on) { onDemand_ = on; }
    Color clearColor = Color::Black();

    using BackgroundDrawer = std::function<void(DrawContext&)>;
    int AddBackground(BackgroundDrawer draw);
    void RemoveBackground(int id);

    // Draws one frame now (the Draw stage calls it while drawing is on).
    void Draw();
    // Screen frames drawn whole, drawn only where they changed, and left as they were; and with
    // the check on, the pixels in which a frame differed from the same frame drawn whole beside
    // it, op by op with nothing kept (none, unless something draws outside what it says it
    // touches, or a kept backdrop is out of date).
    struct DamageStats {
        long long whole = 0, partial = 0, unchanged = 0;
        long long mismatches = 0;
    };
    const DamageStats& damageStats() const { return damageStats_; }
    void SetVerifyDamage(bool on) { verifyDamage_ = on; }
    long long framesDrawn() const { return frames_; }
    const TextureSurfaceCache& textureCache() const { return textures_; }
    const GraphicCache& graphicCache() const { return graphics_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The last drawn frame as it is held: 32-bit pixels 0x00RRGGBB in the machine's byte order,
    // rows from the top (what a window shows without converting). Empty before the first frame;
    // valid until the next Draw or a change of screen size.
    struct PixelView {
        const uint8_t* data = nullptr;
        int width = 0, height = 0, stride = 0;
    };
    PixelView Pixels() const;

    image::Image ReadPixels(Rect screenRect) const;
    // The same into `into`, whose pixel buffer is kept when it already has the size (no new
    // memory and no clearing for a repeated read of one rectangle).
    void ReadPixels(Rect screenRect, image::Image& into) const;
    image::Image Framebuffer() const;
    std::vector<uint8_t> EncodePng() const;
    bool SavePng(const std::string& path) const;

private:
    void Paint();
    void DrawDue() const;
    bool CameraDrawsIntoATexture() const;
    void EnsureSurface();
    void DrawTree(RectTransform& t, const WorldMatrix* parent, float alpha);
    void DrawCamera(Camera& camera);

    // Where DrawTree draws: the screen, or a camera's target with the screen-to-target map.
    struct Pass {
        cairo_t* cr = nullptr;
        int width = 0, height = 0;
        bool hasView = false;
        Affine2D view;
        const void* tag = nullptr;  // the camera drawing it; null for the screen
    };
    void DrawGraphic(const Graphic& g, const Affine2D& m, Rect r, float alpha);
    Pass pass_;

    // A pass is walked first, into a list of what to lay down in order; then what an opaque
    // copy over the whole pass hides is skipped, and the rest drawn.
    struct DrawOp {
        enum class Kind { ClipBegin, ClipEnd, Straight, Lay, Await } kind = Kind::Straight;
        const Graphic* graphic = nullptr;
        double cm[6] = {};  // cairo's matrix: Straight, the graphic's local space; ClipBegin, the mask's
        Rect r;
        float alpha = 1;
        GraphicCache::Entry* entry = nullptr;  // Lay; Await: its copy is still being made
        int ox = 0, oy = 0;                    // where the graphic's origin lands
        bool opaqueFill = false;               // Straight: an upright rectangle of one opaque colour
        const void* who = nullptr;             // the graphic, or the mask's transform
        const void* mask = nullptr;            // the transform of the innermost mask it lies in
        uint64_t look = 0;                     // a digest of all that shapes its pixels (MarkOps)
        uint64_t keyDigest = 0;                // the digest of its key alone
        PixelBox bounds;                       // the screen pixels it can touch (screen passes)
    };
    static constexpr size_t kNoCover = size_t(-1);
    void TakeCopy(GraphicCache::Entry& e);
    bool Covers(const DrawOp& op) const;
    size_t FindCover();
    // Lays ops_ from `first` on; with a box, only those that touch it (the box is clipped to).
    void Play(size_t first, const PixelBox* box, size_t end = size_t(-1));
    // The screen's pass: the clear colour and background drawers when `clear`, then the ops.
    void PlayScreen(size_t first, bool clear, const PixelBox* box, size_t end = size_t(-1));
    // The backdrop: the opaque bottom of the screen's pass (its first op, or the clear colour) and
    // the ops over the whole screen right above it (a picture dimmed over a colour), composed once
    // into a copy of their own while they hold still, then laid down as one plain copy. Returns
    // the first op not in it (`first` when there is none, or it is still changing).
    size_t Backdrop(size_t first, bool clear, uint64_t base);
    void PlayOverBackdrop(size_t first, size_t top, bool clear, const PixelBox* box);
    struct BackdropCopy {
        cairo_surface_t* surface = nullptr;
        uint64_t look = 0;  // the digest of what it holds
        uint64_t seen = 0;  // the digest of the last frame's backdrop
    };
    BackdropCopy backdrop_;
    void VerifyDamage(size_t first, bool clear);
    // The screen's marks of the ops from `first` on, for Damage.
    void MarkOps(size_t first);
    std::vector<DrawOp> ops_;
    const void* mask_ = nullptr;  // while walking: the innermost mask's transform
    Damage damage_;
    DamageStats damageStats_;
    bool verifyDamage_ = false;
    std::vector<DrawMark> marks_;

    Engine& engine_;
    bool enabled_ = true;
    bool onDemand_ = false;
    mutable bool due_ = false;
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    struct Background {
        int id;
        BackgroundDrawer draw;
    };
    std::vector<Background> backgrounds_;
    TextureSurfaceCache textures_;
    GraphicCache graphics_;
    CopyWorker worker_;  // after the caches: its thread ends before they go
    std::string keyScratch_;
    std::string lookScratch_;
    int nextBackground_ = 1;
    long long frames_ = 0;
};

namespace render {
// The current renderer's read-back and screenshot (an empty picture / false without one).
image::Image ReadPixels(Rect screenRect);
bool SaveScreenshot(const std::string& path);
}  // namespace render

}  // namespace engine
