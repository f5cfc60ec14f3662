/*
 * Stores the face models in one binary file and loads them back: a fixed header, the frontal
 * detector's bytes, the landmark file's path, then the landmark arrays. Writer and reader walk the
 * arrays through one shared function, so their order and lengths agree on both sides. The reader
 * works out the length the header implies and compares it with the real file size before it
 * allocates anything. The two parts are judged separately, so a stale landmark part still leaves
 * the frontal one usable.
 */
#include "engine/render/face/PreparedFaceModels.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::face {

namespace fs = std::filesystem;

namespace {

constexpr char kPreparedMagic[8] = {'Q', 'V', 'F', 'A', 'C', 'E', 'S', '1'};

// Native byte order and layout: the file is made and read on one machine, by one build.
struct PreparedHeader {
    char magic[8];
    char dlib[16];
    uint64_t frontalBytes;
    uint64_t pathBytes;
    uint64_t landmarkSize;
    int64_t landmarkTime;
    uint32_t hasLandmarks;
    uint32_t cascades, trees, splits, pixels, values;
};

// What identifies a landmark file; the time is a raw tick count of the file system's clock, only
// ever compared for equality.
struct LandmarkSource {
    std::string path;
    uint64_t size = 0;
    int64_t time = 0;
};

std::optional<LandmarkSource> LandmarkSourceOf(const fs::path& file) {
    std::error_code ec;
    LandmarkSource s;
    // The canonical form lets a relative path or a symbolic link to the same file compare equal.
    s.path = fs::weakly_canonical(file, ec).string();
    if (ec) return std::nullopt;
    s.size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    s.time = int64_t(time.time_since_epoch().count());
    return s;
}

std::string DlibField() {
    std::string v = DlibVersion();
    // Cut to 15 characters so that the closing zero fits the field; the reader compares with the
    // same cut form, so a longer version string still matches.
    if (v.size() >= sizeof(PreparedHeader::dlib)) v.resize(sizeof(PreparedHeader::dlib) - 1);
    return v;
}

// The landmark arrays in file order, with the number of floats or indices each holds.
template <class Arrays, class Visit>
void EachLandmarkArray(Arrays& a, Visit visit) {
    visit(a.initialShape, uint64_t(a.values));
    visit(a.splitPixels, uint64_t(a.cascades) * a.trees * a.splits * 2);
    visit(a.thresholds, uint64_t(a.cascades) * a.trees * a.splits);
    // A binary tree with n splits has n + 1 leaves, each holding a whole set of values: 15 splits
    // give 16 leaves.
    visit(a.leaves, uint64_t(a.cascades) * a.trees * (uint64_t(a.splits) + 1) * a.values);
    visit(a.pixelCoordinates, uint64_t(a.cascades) * a.pixels * 2);
}

bool PlausibleHeader(const PreparedHeader& h) {
    // Each count far above any real model's, so that the products below cannot overflow.
    for (uint32_t n : {h.cascades, h.trees, h.splits, h.pixels, h.values})
        if (n > (1u << 16)) return false;
    return h.frontalBytes < (uint64_t(1) << 32) && h.pathBytes < 4096;
}

}  // namespace

PreparedFaceModels ReadPreparedFaceModels(const fs::path& file, const fs::path& landmarkFile) {
    PreparedFaceModels prepared;
    std::error_code ec;
    const uint64_t fileSize = fs::file_size(file, ec);
    if (ec || fileSize < sizeof(PreparedHeader)) return prepared;
    std::ifstream in(file, std::ios::binary);
    PreparedHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return prepared;
    // Ends the text inside its field even when the file holds 16 non-zero bytes there; the
    // comparison below reads it as a C string.
    h.dlib[sizeof h.dlib - 1] = 0;
    if (std::memcmp(h.magic, kPreparedMagic, sizeof kPreparedMagic) != 0 || h.dlib != DlibField() || !PlausibleHeader(h)) return prepared;
    LandmarkArrays arrays;
    arrays.cascades = h.cascades;
    arrays.trees = h.trees;
    arrays.splits = h.splits;
    arrays.pixels = h.pixels;
    arrays.values = h.values;
    uint64_t expected = sizeof h + h.frontalBytes + h.pathBytes;
    // Only the element size is used here, so the arrays can still be empty while their bytes are
    // counted.
    if (h.hasLandmarks) EachLandmarkArray(arrays, [&](auto& v, uint64_t n) { expected += n * sizeof(v[0]); });
    if (expected != fileSize) return prepared;  // cut short, or not this format

    std::string frontal(h.frontalBytes, '\0');
    std::string path(h.pathBytes, '\0');
    if (!in.read(frontal.data(), std::streamsize(frontal.size())) || !in.read(path.data(), std::streamsize(path.size())))
        return prepared;
    // From here on each return carries the frontal part, whatever becomes of the landmarks.
    prepared.frontal = std::move(frontal);

    const auto source = LandmarkSourceOf(landmarkFile);
    if (!h.hasLandmarks || !source || source->path != path || source->size != h.landmarkSize ||
        source->time != h.landmarkTime)
        return prepared;
    bool whole = true;
    EachLandmarkArray(arrays, [&](auto& v, uint64_t n) {
        v.resize(n);
        // After one failed read the rest are skipped, and the arrays are handed over only if all
        // of them were filled.
        whole = whole && in.read(reinterpret_cast<char*>(v.data()), std::streamsize(n * sizeof(v[0])));
    });
    if (whole) prepared.landmarks = std::move(arrays);
    return prepared;
}

Status WritePreparedFaceModels(const fs::path& file, const std::string& frontal, const fs::path& landmarkFile,
                               const LandmarkArrays* landmarks) {
    PreparedHeader h{};
    std::memcpy(h.magic, kPreparedMagic, sizeof kPreparedMagic);
    const std::string dlib = DlibField();
    std::memcpy(h.dlib, dlib.c_str(), dlib.size() + 1);
    h.frontalBytes = frontal.size();
    LandmarkSource source;
    // With null landmarks the counts, the flag and the path length stay zero, and the file ends
    // after the frontal bytes.
    if (landmarks) {
        auto s = LandmarkSourceOf(landmarkFile);
        if (!s) return Fail("cannot read " + landmarkFile.string());
        source = *s;
        h.hasLandmarks = 1;
        h.landmarkSize = source.size;
        h.landmarkTime = source.time;
        h.cascades = landmarks->cascades;
        h.trees = landmarks->trees;
        h.splits = landmarks->splits;
        h.pixels = landmarks->pixels;
        h.values = landmarks->values;
    }
    h.pathBytes = source.path.size();
    if (!PlausibleHeader(h)) return Fail("the models are too big for the prepared form");

    std::error_code ec;
    // The error is not looked at here: if the folder is missing, opening the temporary file fails
    // and that is reported below.
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    // The process id keeps two processes preparing the same file from writing into one temporary.
    temporary += ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(frontal.data(), std::streamsize(frontal.size()));
        out.write(source.path.data(), std::streamsize(source.path.size()));
        bool sized = true;
        if (landmarks)
            EachLandmarkArray(*landmarks, [&](const auto& v, uint64_t n) {
                // An array of another length than the header implies would shift everything after
                // it, so the result is then thrown away.
                sized = sized && v.size() == n;
                out.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size() * sizeof(v[0])));
            });
        // Closing flushes the last buffered bytes, so a late write error shows in the stream's
        // state before it is tested.
        out.close();
        if (!sized || !out) {
            fs::remove(temporary, ec);
            return Fail(sized ? "cannot write " + temporary.string() : "the landmark arrays do not match their sizes");
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return Fail("cannot replace " + file.string());
    }
    return Ok();
}

}  // namespace engine::face
