#pragma once
// The renderer's drawn copies of graphics: a picture or label is drawn once, turned and scaled
// as the screen shows it, into a surface of its own, and each later frame that shows it with the
// same look only copies that surface onto the frame at a whole-pixel offset (cairo's plain copy,
// the fastest path it has). Moving a graphic without turning or scaling it keeps its copy.
//
// Contract:
// - A copy belongs to one graphic in one pass (the screen, or one camera's target) and is valid
//   only for the key it was drawn with: everything that shapes its pixels except where it lands
//   and the canvas groups' alpha (applied when the copy is laid down). The renderer builds the key;
//   a turn or scale that moves the rect's corners by at most a quarter pixel keeps the copy.
// - On the virtual clock a graphic whose key changed in two frames in a row (a card that turns, a
//   picture that changes every frame) is drawn straight onto the frame until it holds still for a
//   frame; no copy is made for it meanwhile. In real time the renderer's worker makes one copy at a
//   time for it (`job`) and the last ready copy is laid down meanwhile.
// - Memory stays bounded: copies not drawn for kIdleFrames frames, and those of graphics that are
//   gone, are dropped at EndFrame(); past kBudgetBytes the copies drawn longest ago go first.
//   Main thread only (the renderer's).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/render/CopyShape.h"
#include "engine/core/Math.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class CopyJob;

class GraphicCache {
public:
    static constexpr long long kIdleFrames = 120;
    static constexpr size_t kBudgetBytes = size_t(96) << 20;

    struct Entry {
        std::weak_ptr<const Life> life;
        std::string key;
        std::array<double, 4> matrix{};      // the turn and scale the copy was drawn with
        cairo_surface_t* surface = nullptr;  // the copy; null until drawn (or when not kept)
        uint64_t serial = 0;                 // tells this copy from every other one made before
        uint64_t boundsKey = 0;              // a label drawn straight: its laid-out bounds, for the key
        Rect textBounds;                     // whose digest is boundsKey
        int x0 = 0, y0 = 0;                  // the copy's top-left corner from the graphic's origin
        long long lastDrawn = 0;
        long long lastChange = -2;           // the frame its key last changed in
        bool tooLarge = false;               // drawn straight each frame: a copy would be too big
        CopyShape shape;                     // opaque: laid down without blending; else only its boxes
        // In real time: the copy being made for `key` and `matrix` (the worker's), and where its
        // top-left corner will be; `surface` is the last ready one meanwhile.
        std::shared_ptr<CopyJob> job;
        int jobX0 = 0, jobY0 = 0;
    };

    GraphicCache() = default;
    ~GraphicCache();
    GraphicCache(const GraphicCache&) = delete;
    GraphicCache& operator=(const GraphicCache&) = delete;

    // The entry of `graphic` in `pass` (null for the screen); a fresh one for an object that is new
    // at that address. Marks it drawn this frame.
    Entry& Find(const Object& graphic, const void* pass);
    // The copy of `e` is replaced (null: none kept).
    void SetSurface(Entry& e, cairo_surface_t* surface, int x0, int y0);
    long long frame() const { return frame_; }
    void EndFrame();
    void Clear();

    size_t surfaceCount() const;
    size_t bytes() const { return bytes_; }
    long long copiesMade() const { return copiesMade_; }

private:
    struct Slot {
        const void* graphic;
        const void* pass;
        bool operator==(const Slot&) const = default;
    };
    struct SlotHash {
        size_t operator()(const Slot& s) const {
            return std::hash<const void*>()(s.graphic) * 31 + std::hash<const void*>()(s.pass);
        }
    };
    void Release(Entry& e);

    std::unordered_map<Slot, Entry, SlotHash> entries_;
    long long frame_ = 0;
    size_t bytes_ = 0;
    long long copiesMade_ = 0;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
