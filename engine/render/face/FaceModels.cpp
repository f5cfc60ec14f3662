/*
 * Keeps one dlib object behind each model handle and moves landmark models between dlib's stream
 * form and flat arrays. ArraysOf() flattens a file level by level, tree by tree, and FromArrays()
 * walks the arrays in that same order with running pointers, so the two loops must change
 * together. Feature pixels pass through PixelOf() on the way out, because dlib encodes them again
 * on the way in. Scan() and Fit() hand a borrowed view to dlib through the small image functions
 * below and copy the results into plain structs.
 */
#include "engine/render/face/FaceModels.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/revision.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine::face {

// dlib's generic image interface over a GreyView (looked up by argument-dependent lookup).
inline long num_rows(const GreyView& v) { return v.height; }
inline long num_columns(const GreyView& v) { return v.width; }
// Bytes from one row to the next, not pixels used: a view with padded rows, or one cut from a
// wider picture, has a stride above its width.
inline long width_step(const GreyView& v) { return v.stride; }
inline const void* image_data(const GreyView& v) { return v.pixels; }
// dlib only reads the picture; its interface asks for a writable form too.
inline void* image_data(GreyView& v) { return const_cast<uint8_t*>(v.pixels); }

}  // namespace engine::face

namespace dlib {
// Has to be declared before the detector and predictor calls below instantiate dlib's templates
// for GreyView; unsigned char makes dlib read each pixel as one grey value.
template <>
struct image_traits<engine::face::GreyView> {
    using pixel_type = unsigned char;
};
}  // namespace dlib

namespace engine::face {

namespace {

using Shape = dlib::matrix<float, 0, 1>;
using Forests = std::vector<std::vector<dlib::impl::regression_tree>>;

// Reasons are worded without a subject ("is empty", "holds no detector"), so a caller can put a
// model's name in front.
[[noreturn]] void Bad(const std::string& why) { throw std::runtime_error(why); }

// The product of counts read from a file, refused when it could not be a real model's.
uint64_t Count(std::initializer_list<uint64_t> factors) {
    uint64_t n = 1;
    for (uint64_t f : factors) {
        // The limit is divided rather than the product multiplied, so the test itself cannot
        // overflow: with n = 2^32 and f = 2^9, n exceeds 2^40 / 2^9 = 2^31 and is refused. A zero
        // factor skips the division and makes the product 0.
        if (f > (uint64_t(1) << 32) || (f && n > (uint64_t(1) << 40) / f)) Bad("has impossible sizes");
        n *= f;
    }
    return n;
}

// A feature pixel whose encoding against the mean shape gives back exactly `anchor` and `delta`
// (the model stores the encoding; dlib's constructor takes the pixel and encodes it again).
dlib::vector<float, 2> PixelOf(const Shape& shape, unsigned long anchor, dlib::vector<float, 2> delta) {
    const dlib::vector<float, 2> at = dlib::impl::location(shape, anchor);
    float xy[2];
    for (int k = 0; k < 2; ++k) {
        const float a = at(k), d = delta(k);
        float p = a + d;
        // a + d rounded may lose the last bit of d: the float next to it gives it back.
        for (int step = 0; step < 8 && p - a != d; ++step) p = std::nextafter(p, p - a < d ? INFINITY : -INFINITY);
        // Eight steps may end without a match; the file is then refused instead of giving a model
        // that differs in its last bits.
        if (p - a != d) Bad("has a feature pixel that cannot be rebuilt");
        xy[k] = p;
    }
    dlib::vector<float, 2> pixel(xy[0], xy[1]);
    // dlib's constructor ties a pixel to the nearest shape point. Were that another point than the
    // stored anchor, both the anchor and the delta would come out different.
    if (dlib::impl::nearest_shape_point(shape, pixel) != anchor) Bad("has a feature pixel between two points");
    return pixel;
}

}  // namespace

struct FrontalModel::Impl {
    dlib::frontal_face_detector detector;
};

FrontalModel::FrontalModel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, since unique_ptr needs the complete Impl to delete it. A
// moved-from model holds null and may only be assigned to or destroyed.
FrontalModel::FrontalModel(FrontalModel&&) noexcept = default;
FrontalModel& FrontalModel::operator=(FrontalModel&&) noexcept = default;
FrontalModel::~FrontalModel() = default;

FrontalModel FrontalModel::BuiltIn() {
    return FrontalModel(std::make_unique<Impl>(Impl{dlib::get_frontal_face_detector()}));
}

FrontalModel FrontalModel::FromSaved(std::string_view saved) {
    std::istringstream in{std::string(saved)};
    auto impl = std::make_unique<Impl>();
    dlib::deserialize(impl->detector, in);
    // A detector without filters would load without complaint and then find no face in any
    // picture.
    if (impl->detector.num_detectors() == 0) Bad("holds no detector");
    return FrontalModel(std::move(impl));
}

std::string FrontalModel::Saved() const {
    std::ostringstream out;
    dlib::serialize(impl_->detector, out);
    return std::move(out).str();
}

std::vector<FoundFace> FrontalModel::Scan(GreyView view, double minScore) const {
    std::vector<dlib::rect_detection> detections;
    // dlib loads the picture into the detector's own scanner, so despite the const two threads
    // must not scan with one model at once. Detections come back best first, and the loop keeps
    // that order.
    impl_->detector(view, detections, minScore);
    std::vector<FoundFace> found;
    found.reserve(detections.size());
    // dlib's rectangles include their last column and row: left 10 and right 89 give a width of
    // 80.
    for (const auto& d : detections)
        found.push_back({d.rect.left(), d.rect.top(), long(d.rect.width()), long(d.rect.height()), d.detection_confidence});
    return found;
}

struct LandmarkModel::Impl {
    dlib::shape_predictor predictor;
};

LandmarkModel::LandmarkModel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LandmarkModel::LandmarkModel(LandmarkModel&&) noexcept = default;
LandmarkModel& LandmarkModel::operator=(LandmarkModel&&) noexcept = default;
LandmarkModel::~LandmarkModel() = default;

LandmarkModel LandmarkModel::Read(std::istream& dlibFile) {
    auto impl = std::make_unique<Impl>();
    dlib::deserialize(impl->predictor, dlibFile);
    return LandmarkModel(std::move(impl));
}

LandmarkArrays LandmarkModel::ArraysOf(std::istream& dlibFile) {
    // The members of dlib's file, in its order (dlib::deserialize of a shape_predictor).
    int version = 0;
    dlib::deserialize(version, dlibFile);
    if (version != 1) Bad("is of an unknown version");
    Shape shape;
    Forests forests;
    std::vector<std::vector<unsigned long>> anchors;
    std::vector<std::vector<dlib::vector<float, 2>>> deltas;
    dlib::deserialize(shape, dlibFile);
    dlib::deserialize(forests, dlibFile);
    dlib::deserialize(anchors, dlibFile);
    dlib::deserialize(deltas, dlibFile);

    LandmarkArrays a;
    // Must precede the reads of forests[0][0] below. An odd size is refused because the shape is a
    // run of x, y pairs.
    if (shape.size() == 0 || shape.size() % 2 || forests.empty() || forests[0].empty()) Bad("is empty");
    a.values = uint32_t(shape.size());
    a.cascades = uint32_t(forests.size());
    a.trees = uint32_t(forests[0].size());
    a.splits = uint32_t(forests[0][0].splits.size());
    a.pixels = uint32_t(deltas.empty() ? 0 : deltas[0].size());
    if (anchors.size() != a.cascades || deltas.size() != a.cascades) Bad("has cascades without pixels");
    a.initialShape.assign(shape.begin(), shape.end());
    for (uint32_t c = 0; c < a.cascades; ++c) {
        if (forests[c].size() != a.trees) Bad("has cascades of different sizes");
        for (const auto& tree : forests[c]) {
            // The counts taken from the first tree have to hold for every tree, as the flat arrays
            // store no sizes per tree. 15 splits go with 16 leaves.
            if (tree.splits.size() != a.splits || tree.leaf_values.size() != size_t(a.splits) + 1)
                Bad("has trees of different sizes");
            for (const auto& split : tree.splits) {
                a.splitPixels.push_back(uint32_t(split.idx1));
                a.splitPixels.push_back(uint32_t(split.idx2));
                a.thresholds.push_back(split.thresh);
            }
            for (const auto& leaf : tree.leaf_values) {
                if (leaf.size() != long(a.values)) Bad("has a leaf of another shape");
                a.leaves.insert(a.leaves.end(), leaf.begin(), leaf.end());
            }
        }
        if (anchors[c].size() != a.pixels || deltas[c].size() != a.pixels) Bad("has levels of different pixel counts");
        for (uint32_t i = 0; i < a.pixels; ++i) {
            // Checked before PixelOf(), which looks the point up in the shape: 136 values make 68
            // points, so anchors run from 0 to 67.
            if (anchors[c][i] >= a.values / 2) Bad("has a pixel tied to no point");
            const dlib::vector<float, 2> p = PixelOf(shape, anchors[c][i], deltas[c][i]);
            a.pixelCoordinates.push_back(p.x());
            a.pixelCoordinates.push_back(p.y());
        }
    }
    return a;
}

LandmarkModel LandmarkModel::FromArrays(const LandmarkArrays& a) {
    // A full tree has a power of two leaves: 15 splits give 16 & 15 = 0, while 14 give 15 & 14 =
    // 14 and are refused. Widened first, so the largest 32-bit split count does not wrap to 0
    // leaves.
    const uint64_t leaves = uint64_t(a.splits) + 1;
    if (a.values == 0 || a.values % 2 || a.cascades == 0 || a.trees == 0 || (leaves & (leaves - 1)))
        Bad("has impossible sizes");
    // The copying loops below check no bounds; these exact sizes are what keeps their pointers
    // inside the arrays.
    if (a.initialShape.size() != a.values || a.splitPixels.size() != Count({a.cascades, a.trees, a.splits, 2}) ||
        a.thresholds.size() != Count({a.cascades, a.trees, a.splits}) ||
        a.leaves.size() != Count({a.cascades, a.trees, leaves, a.values}) ||
        a.pixelCoordinates.size() != Count({a.cascades, a.pixels, 2}))
        Bad("has arrays of the wrong sizes");
    // dlib uses these indexes on a level's pixel values without a range check, so a bad one has to
    // be stopped here.
    for (uint32_t index : a.splitPixels)
        if (index >= a.pixels) Bad("compares a pixel it does not read");

    Shape shape(long(a.values));
    std::copy(a.initialShape.begin(), a.initialShape.end(), shape.begin());
    Forests forests(a.cascades);
    std::vector<std::vector<dlib::vector<float, 2>>> pixels(a.cascades);
    // Each pointer only moves forward. With 15 splits and 136 values, a tree uses up 30 indexes,
    // 15 thresholds and 16 * 136 = 2176 leaf numbers.
    const uint32_t* split = a.splitPixels.data();
    const float* threshold = a.thresholds.data();
    const float* leaf = a.leaves.data();
    const float* pixel = a.pixelCoordinates.data();
    for (uint32_t c = 0; c < a.cascades; ++c) {
        forests[c].resize(a.trees);
        for (auto& tree : forests[c]) {
            tree.splits.resize(a.splits);
            for (auto& s : tree.splits) {
                s.idx1 = split[0];
                s.idx2 = split[1];
                s.thresh = *threshold++;
                split += 2;
            }
            tree.leaf_values.resize(leaves);
            for (auto& values : tree.leaf_values) {
                // A fresh dlib column is empty, so it needs its size before the copy.
                values.set_size(long(a.values));
                std::copy(leaf, leaf + a.values, values.begin());
                leaf += a.values;
            }
        }
        pixels[c].resize(a.pixels);
        for (auto& p : pixels[c]) {
            p = dlib::vector<float, 2>(pixel[0], pixel[1]);
            pixel += 2;
        }
    }
    return LandmarkModel(std::make_unique<Impl>(Impl{dlib::shape_predictor(shape, forests, pixels)}));
}

std::string LandmarkModel::Saved() const {
    std::ostringstream out;
    dlib::serialize(impl_->predictor, out);
    return std::move(out).str();
}

unsigned long LandmarkModel::parts() const { return impl_->predictor.num_parts(); }

std::vector<LandmarkPoint> LandmarkModel::Fit(GreyView view, long left, long top, long right, long bottom) const {
    // The corners are inclusive: a box at left 10 and 80 wide has its right at 89. dlib returns
    // whole-pixel points, which may lie outside the box.
    const dlib::full_object_detection shape = impl_->predictor(view, dlib::rectangle(left, top, right, bottom));
    std::vector<LandmarkPoint> points;
    points.reserve(shape.num_parts());
    for (unsigned long i = 0; i < shape.num_parts(); ++i)
        points.push_back({float(shape.part(i).x()), float(shape.part(i).y())});
    return points;
}

// Taken from the headers compiled in here, so it names the dlib whose built-in detector BuiltIn()
// decodes.
std::string DlibVersion() {
    return std::to_string(DLIB_MAJOR_VERSION) + "." + std::to_string(DLIB_MINOR_VERSION) + "." +
           std::to_string(DLIB_PATCH_VERSION);
}

}  // namespace engine::face
