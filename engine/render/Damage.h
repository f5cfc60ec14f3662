#pragma once
// What changed on a surface from one drawn frame to the next, so that only that is drawn again.
//
// A frame is the list of marks it lays down, in order: one for each copy or fill, and one for each
// mask's start and end. A mark says who it comes from (the graphic or the mask, with the kind of
// mark), a digest of everything that shapes its pixels (the mask it lies in included), and the
// device pixels it can touch. The marks are matched with the last frame's by who, in order (a
// match never goes back); a mark of either frame left unmatched, and both marks of a matched pair
// whose digests differ, damage the pixels they can touch. Any other pixel is made of the same
// draws in the same order in both frames, so it holds the same value and is left as it is. The
// damage is drawn again in a few boxes, each under a clip of its own, that cut no mark marked
// `uncut`: a frame drawn so is the same, pixel for pixel, as the frame drawn whole.
//
//   Damage damage;
//   const Damage::Result& todo = damage.Next(marks, clearColourDigest, width, height);
//   if (todo.whole) ... draw everything; else ... draw under a clip to todo.boxes (none: nothing)
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open, in device pixels (y down)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool Meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelBox Within(int width, int height) const {
        return {std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height)};
    }
};

constexpr size_t kDamageBoxes = 8;  // a frame's damage is drawn in at most this many boxes

// Joins `boxes` into at most `most` that cover all their pixels (and may overlap), adding as few
// other pixels as it can.
void JoinBoxes(std::vector<PixelBox>& boxes, size_t most);

struct DrawMark {
    uint64_t who = 0;
    uint64_t look = 0;
    PixelBox bounds;
    // Drawn whole or not at all: a box never cuts through it (a turned shape or a label, whose
    // edge pixels cairo may round otherwise when a clip cuts them).
    bool uncut = false;
};

class Damage {
public:

    struct Result {
        bool whole = true;
        std::vector<PixelBox> boxes;  // at most kDamageBoxes, within the surface; they may overlap
    };

    // The next frame is drawn whole: a new surface, or one whose pixels are not known.
    void Forget() { known_ = false; }
    // Takes this frame's marks (left empty) and `base`, a digest of what lies under them all (the
    // clear colour, whatever is drawn before the marks), and returns what to draw again: the
    // whole surface, or boxes (none when nothing changed). Past three quarters of the surface,
    // the whole.
    const Result& Next(std::vector<DrawMark>& marks, uint64_t base, int width, int height);

private:
    bool known_ = false;
    uint64_t base_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<DrawMark> last_;
    std::unordered_map<uint64_t, size_t> index_;  // this frame's marks by who: the first of each
    std::vector<bool> matched_;                   // which of this frame's marks found their match
    Result result_;
};

}  // namespace engine
