/*
 * Checks a run's screenshots against stored goldens, or rewrites the goldens from the run, and
 * lays pictures out on one sheet. CompareShots joins the scenario names found under both folders,
 * reads the pictures, shrinks the fresh one and hands the pair to DiffShots, whose count decides
 * between match and failure. A refresh sends pictures through the same Shrink with the same
 * factor, so golden and fresh sizes agree as long as the screen size does. ContactSheet stands
 * apart and shares only Shrink.
 */
#include "host/lib/ShotCompare.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace qorvote::host {

namespace fs = std::filesystem;
using engine::image::Image;

namespace {

engine::Result<Image> ReadPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Fail("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    // Decoding errors carry no file name of their own here, so the path is put in front before
    // they reach a report line.
    auto image = engine::image::Decode(std::string_view(bytes));
    if (!image.ok()) return engine::Fail(file.string() + ": " + image.error());
    return image;
}

bool WritePng(const fs::path& file, const Image& image) {
    auto bytes = engine::image::EncodePng(image);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // One test at the end covers the open as well: a stream that failed to open stays failed
    // through the write.
    return bool(out);
}

std::vector<fs::path> Pngs(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With `ec` a folder that cannot be opened gives an empty list instead of an exception, which
    // is how a scenario without goldens or without screenshots is handled. Diff pictures are
    // skipped because CompareShots writes them among the fresh ones, and the next comparison would
    // report them as new.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".png" && e.path().string().find(".diff.") == std::string::npos)
            out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the refresh in a stable order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Box filter: each output pixel is the average of a factor by factor block. Sizes round down, so
// at factor 4 a width of 1083 gives 270 and the last three columns are dropped. A side shorter
// than the factor still gives one pixel.
Image Shrink(const Image& image, int factor) {
    if (factor <= 1 || !image.Valid()) return image;
    Image out;
    out.width = std::max(1, image.width / factor);
    out.height = std::max(1, image.height / factor);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0, n = 0;
                // The bounds tests matter when a side is shorter than the factor: the block is
                // then cut at the edge, and `n` counts only the pixels really added.
                for (int j = 0; j < factor && y * factor + j < image.height; ++j)
                    for (int i = 0; i < factor && x * factor + i < image.width; ++i, ++n)
                        sum += image.rgba[(size_t(y * factor + j) * image.width + (x * factor + i)) * 4 + c];
                // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3,
                // where plain division would give 2.
                out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t(n ? (sum + n / 2) / n : 0);
            }
    return out;
}

ShotDifference DiffShots(const Image& golden, const Image& fresh) {
    ShotDifference d;
    d.diff = golden;
    // The loop below uses one offset for both buffers, so pictures of unequal size must leave
    // here. The larger area becomes the count, which puts the share of changed pixels over the
    // limit in CompareShots.
    if (golden.width != fresh.width || golden.height != fresh.height || !golden.Valid() || !fresh.Valid()) {
        d.changed = long(std::max(golden.width * golden.height, fresh.width * fresh.height));
        d.diff = fresh;
        return d;
    }
    for (size_t p = 0; p < golden.rgba.size(); p += 4) {
        int most = 0;
        // The largest difference of red, green and blue decides; alpha is ignored. A difference of
        // 24 still passes, 25 counts as changed.
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(golden.rgba[p + c]) - int(fresh.rgba[p + c])));
        uint8_t* o = &d.diff.rgba[p];
        if (most > kTolerance) {
            ++d.changed;
            o[0] = 255, o[1] = 0, o[2] = 0;
        } else {
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(o[c] / 4);
        }
        o[3] = 255;
    }
    return d;
}

ShotReport CompareShots(const fs::path& goldenDir, const fs::path& runDir, bool refresh) {
    ShotReport r;
    std::error_code ec;
    std::set<std::string> scenarios;
    for (const auto& e : fs::directory_iterator(runDir, ec))
        if (fs::is_directory(e.path() / "screenshots")) scenarios.insert(e.path().filename().string());
    // Names from the golden side are needed too: a scenario that the run no longer produced then
    // has its pictures reported as missing.
    for (const auto& e : fs::directory_iterator(goldenDir, ec))
        if (e.is_directory()) scenarios.insert(e.path().filename().string());
    for (const auto& name : scenarios) {
        const fs::path shots = runDir / name / "screenshots", golden = goldenDir / name;
        if (refresh) {
            // The folder is emptied first, so a golden whose screenshot is no longer taken does
            // not survive a refresh.
            fs::remove_all(golden, ec);
            fs::create_directories(golden, ec);
            for (const auto& f : Pngs(shots)) {
                auto image = ReadPng(f);
                if (!image.ok() || !WritePng(golden / f.filename(), Shrink(image.value(), kGoldenShrink))) {
                    r.lines.push_back(name + "/" + f.filename().string() + ": cannot refresh");
                    ++r.failed;
                }
            }
            r.lines.push_back(name + ": " + std::to_string(Pngs(golden).size()) + " goldens written");
            continue;
        }
        std::set<std::string> fresh, kept;
        for (const auto& f : Pngs(shots)) fresh.insert(f.filename().string());
        for (const auto& f : Pngs(golden)) kept.insert(f.filename().string());
        for (const auto& f : kept)
            if (!fresh.count(f)) r.lines.push_back(name + "/" + f + ": missing from the run"), ++r.failed;
        for (const auto& f : fresh) {
            if (!kept.count(f)) {
                r.lines.push_back(name + "/" + f + ": new, no golden");
                ++r.failed;
                continue;
            }
            auto a = ReadPng(golden / f);
            auto b = ReadPng(shots / f);
            if (!a.ok() || !b.ok()) {
                r.lines.push_back(name + "/" + f + ": " + (a.ok() ? b.error() : a.error()));
                ++r.failed;
                continue;
            }
            // The golden was shrunk when it was written, so only the fresh picture is shrunk here.
            const Image small = Shrink(b.value(), kGoldenShrink);
            const ShotDifference d = DiffShots(a.value(), small);
            const long pixels = long(small.width) * small.height;
            // For a 270 by 480 picture the limit is 0.002 * 129600 = 259.2, so 259 changed pixels
            // pass and 260 fail. A match adds no line to the report.
            if (double(d.changed) <= kMaxChangedShare * double(pixels)) continue;
            const fs::path diffFile = shots / (fs::path(f).stem().string() + ".diff.png");
            WritePng(diffFile, d.diff);
            r.lines.push_back(name + "/" + f + ": changed (" + std::to_string(d.changed) + " of " +
                              std::to_string(pixels) + " pixels), diff " + diffFile.string());
            ++r.failed;
        }
    }
    return r;
}

Image ContactSheet(const std::vector<Image>& pictures, int columns, int cellWidth) {
    Image sheet;
    if (pictures.empty() || columns <= 0 || cellWidth <= 0) return sheet;
    std::vector<Image> cells;
    int cellHeight = 0;
    for (const auto& p : pictures) {
        Image c = p;
        // The factor is rounded up so that the result fits the cell: 1080 pixels into 300 gives
        // factor 4 and a width of 270. Narrower pictures keep their size.
        if (p.Valid() && p.width > cellWidth) c = Shrink(p, (p.width + cellWidth - 1) / cellWidth);
        cellHeight = std::max(cellHeight, c.height);
        cells.push_back(std::move(c));
    }
    // Rows round up as well: 7 pictures in 3 columns need (7 + 2) / 3 = 3 rows. All rows share the
    // height of the tallest cell.
    const int gap = 8, rows = int((cells.size() + columns - 1) / columns);
    sheet.width = columns * (cellWidth + gap) + gap;
    sheet.height = rows * (cellHeight + gap) + gap;
    // 255 in all four channels makes the background opaque white.
    sheet.rgba.assign(size_t(sheet.width) * sheet.height * 4, 255);
    for (size_t k = 0; k < cells.size(); ++k) {
        const Image& c = cells[k];
        // In 3 columns of width 300, picture 4 lands in column 1 of row 1, so x0 = 8 + 308 = 316.
        const int x0 = gap + int(k % columns) * (cellWidth + gap), y0 = gap + int(k / columns) * (cellHeight + gap);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width && x < cellWidth; ++x)
                std::copy_n(&c.rgba[(size_t(y) * c.width + x) * 4], 4,
                            &sheet.rgba[(size_t(y0 + y) * sheet.width + x0 + x) * 4]);
    }
    return sheet;
}

}  // namespace qorvote::host
