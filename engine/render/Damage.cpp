#include "engine/render/Damage.h"

#include <algorithm>

namespace engine {

namespace {
PixelBox Union(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// What joining two boxes costs: the pixels their union holds beyond theirs (negative when they
// overlap by more than the union adds).
long long JoinCost(const PixelBox& a, const PixelBox& b) { return Union(a, b).area() - a.area() - b.area(); }

// Whether `a` holds every pixel of `b` that lies on the surface.
bool Holds(const PixelBox& a, const PixelBox& b, int width, int height) {
    const PixelBox on = b.Within(width, height);
    return a.x0 <= on.x0 && a.y0 <= on.y0 && a.x1 >= on.x1 && a.y1 >= on.y1;
}
}  // namespace

void JoinBoxes(std::vector<PixelBox>& boxes, size_t most) {
    if (boxes.empty()) return;
    if (boxes.size() > 1024) {  // a frame of very many small changes: one box round them all
        PixelBox all = boxes.front();
        for (const PixelBox& b : boxes) all = Union(all, b);
        boxes.assign(1, all);
        return;
    }
    // The largest first, each into a box kept so far that it joins at no cost (inside, across or
    // beside it; the grown box then takes in the others it now meets), else kept on its own. Then
    // the cheapest joins, until few enough are left.
    std::sort(boxes.begin(), boxes.end(), [](const PixelBox& a, const PixelBox& b) { return a.area() > b.area(); });
    std::vector<PixelBox> kept;
    for (const PixelBox& b : boxes) {
        size_t at = 0;
        while (at < kept.size() && JoinCost(kept[at], b) > 0) ++at;
        if (at == kept.size()) {
            kept.push_back(b);
            continue;
        }
        kept[at] = Union(kept[at], b);
        for (size_t k = 0; k < kept.size();) {
            if (k != at && JoinCost(kept[at], kept[k]) <= 0) {
                kept[at] = Union(kept[at], kept[k]);
                kept.erase(kept.begin() + long(k));
                if (k < at) --at;
                k = 0;
            } else {
                ++k;
            }
        }
    }
    while (kept.size() > std::max<size_t>(most, 1)) {
        size_t bi = 0, bj = 1;
        long long best = JoinCost(kept[0], kept[1]);
        for (size_t i = 0; i < kept.size(); ++i)
            for (size_t j = i + 1; j < kept.size(); ++j)
                if (const long long c = JoinCost(kept[i], kept[j]); c < best) best = c, bi = i, bj = j;
        kept[bi] = Union(kept[bi], kept[bj]);
        kept.erase(kept.begin() + long(bj));
    }
    boxes.swap(kept);
}

const Damage::Result& Damage::Next(std::vector<DrawMark>& marks, uint64_t base, int width, int height) {
    result_.boxes.clear();
    result_.whole = !known_ || base != base_ || width != width_ || height != height_;
    if (!result_.whole) {
        auto add = [&](PixelBox b) {
            b = b.Within(width, height);
            if (!b.empty()) result_.boxes.push_back(b);
        };
        index_.clear();
        for (size_t j = 0; j < marks.size(); ++j) index_.emplace(marks[j].who, j);
        std::vector<bool>& matched = matched_;
        matched.assign(marks.size(), false);
        size_t next = 0;  // a match lies at or after it
        for (const DrawMark& old : last_) {
            auto it = index_.find(old.who);
            if (it == index_.end() || it->second < next || matched[it->second]) {
                add(old.bounds);
                continue;
            }
            const DrawMark& now = marks[it->second];
            matched[it->second] = true;
            next = it->second + 1;
            const bool moved = now.bounds.x0 != old.bounds.x0 || now.bounds.y0 != old.bounds.y0 ||
                               now.bounds.x1 != old.bounds.x1 || now.bounds.y1 != old.bounds.y1;
            if (now.look != old.look || moved) {
                add(old.bounds);
                if (moved) add(now.bounds);
            }
        }
        for (size_t j = 0; j < marks.size(); ++j)
            if (!matched[j]) add(marks[j].bounds);
        JoinBoxes(result_.boxes, kDamageBoxes);
        // A box takes in every uncut mark it meets, and the boxes are joined again, until none
        // cuts one (a few rounds; else the whole surface).
        bool cuts = !result_.boxes.empty();
        for (int round = 0; round < 4 && cuts; ++round) {
            cuts = false;
            for (PixelBox& box : result_.boxes)
                for (const DrawMark& m : marks) {
                    if (!m.uncut || !box.Meets(m.bounds) || Holds(box, m.bounds, width, height)) continue;
                    box = Union(box, m.bounds).Within(width, height);
                    cuts = true;
                }
            if (cuts) JoinBoxes(result_.boxes, kDamageBoxes);
        }
        // Most of the surface (or boxes that would still cut a mark): as quick drawn whole.
        long long area = 0;
        for (const PixelBox& b : result_.boxes) area += b.area();
        result_.whole = cuts || area * 4 > (long long)width * height * 3;
        if (result_.whole) result_.boxes.clear();
    }
    known_ = true;
    base_ = base;
    width_ = width;
    height_ = height;
    last_.swap(marks);
    marks.clear();
    return result_;
}

}  // namespace engine
