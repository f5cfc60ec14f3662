#pragma once
// What a drawn copy of a graphic holds, found once when the copy is made: whether every pixel is
// opaque, and boxes outside which every pixel is clear, so that laying the copy down reads no
// clear pixel it need not (a panel with clear margins, a frame round a clear window, a label's
// glyphs in a wide box).
//
// Contract:
// - The copy is cut into bands of kBandRows rows. A band's box runs from its first column that
//   holds a pixel that is not clear (all four bytes zero) to its last; when a clear gap of at
//   least kMinGap columns runs through every row of the band, the widest one is left out (two
//   boxes). Bands with nothing are left out; bands alike in a row are joined.
// - Every pixel that is not clear lies in exactly one box; an opaque copy is one box.
//
//   engine::CopyShape shape = engine::ShapeOf(copy);
//   for (const auto& b : shape.boxes) cairo_rectangle(cr, x + b.x, y + b.y, b.width, b.height);
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

struct CopyShape {
    struct Box {
        int x, y, width, height;
        bool operator==(const Box&) const = default;
    };
    static constexpr int kBandRows = 16;
    static constexpr int kMinGap = 32;
    bool opaque = false;
    std::vector<Box> boxes;  // in the copy's pixels, top to bottom; none: wholly clear
};

// An ARGB32 image surface's shape; a surface in error is wholly clear.
CopyShape ShapeOf(cairo_surface_t* s);

}  // namespace engine
