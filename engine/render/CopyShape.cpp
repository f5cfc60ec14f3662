#include "engine/render/CopyShape.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Adds a band's boxes (columns [from, to) less [gapFrom, gapTo) when the gap is not empty),
// lengthening the band above instead when it has the same columns.
void AddBand(std::vector<CopyShape::Box>& boxes, size_t& bandStart, int y, int rows, int from, int gapFrom, int gapTo,
             int to) {
    CopyShape::Box band[2];
    int n = 0;
    if (gapTo > gapFrom) {
        band[n++] = {from, y, gapFrom - from, rows};
        band[n++] = {gapTo, y, to - gapTo, rows};
    } else {
        band[n++] = {from, y, to - from, rows};
    }
    const size_t above = boxes.size() - bandStart;
    bool alike = above == size_t(n);
    for (int k = 0; alike && k < n; ++k) {
        const CopyShape::Box& b = boxes[bandStart + size_t(k)];
        alike = b.x == band[k].x && b.width == band[k].width && b.y + b.height == y;
    }
    if (alike) {
        for (int k = 0; k < n; ++k) boxes[bandStart + size_t(k)].height += rows;
        return;
    }
    bandStart = boxes.size();
    boxes.insert(boxes.end(), band, band + n);
}

}  // namespace

CopyShape ShapeOf(cairo_surface_t* s) {
    CopyShape shape;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return shape;
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    if (!data || w <= 0 || h <= 0) return shape;
    // Per band: every row's words or-ed together (a column is clear when its word stays zero),
    // and every word and-ed (all opaque when the top byte stays 0xFF).
    std::vector<uint32_t> any(static_cast<size_t>(w));
    uint32_t all = 0xFF000000u;
    size_t bandStart = 0;
    for (int y0 = 0; y0 < h; y0 += CopyShape::kBandRows) {
        const int rows = std::min(CopyShape::kBandRows, h - y0);
        std::fill(any.begin(), any.end(), 0u);
        for (int y = y0; y < y0 + rows; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            uint32_t a = 0xFF000000u;
            for (int x = 0; x < w; ++x) {
                any[size_t(x)] |= row[x];
                a &= row[x];
            }
            all &= a;
        }
        int from = 0, to = w;
        while (from < w && any[size_t(from)] == 0) ++from;
        if (from == w) continue;
        while (any[size_t(to - 1)] == 0) --to;
        int gapFrom = 0, gapTo = 0;
        for (int x = from; x < to;) {
            if (any[size_t(x)] != 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < to && any[size_t(end)] == 0) ++end;
            if (end - x >= CopyShape::kMinGap && end - x > gapTo - gapFrom) gapFrom = x, gapTo = end;
            x = end;
        }
        AddBand(shape.boxes, bandStart, y0, rows, from, gapFrom, gapTo, to);
    }
    shape.opaque = (all & 0xFF000000u) == 0xFF000000u;
    if (shape.opaque) shape.boxes = {{0, 0, w, h}};
    return shape;
}

}  // namespace engine
