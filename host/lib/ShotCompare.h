#pragma once
// Golden screenshots: the demo scenarios' pictures kept in the repository at a quarter of their
// size, compared with a fresh run pixel by pixel within a tolerance, and contact sheets that show
// a run's pictures side by side.
//
// A picture matches when no more than kMaxChangedShare of its pixels differ by more than
// kTolerance in a channel (antialiased edges and rounding move a few pixels by a little).
// On a mismatch a diff picture (the golden dimmed, the changed pixels red) is written next to the
// fresh picture as "<name>.diff.png".
//
//   auto report = qorvote::host::CompareShots("tests/goldens", "out/goldens", false);
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/formats/Image.h"

namespace qorvote::host {

inline constexpr int kGoldenShrink = 4;
inline constexpr int kTolerance = 24;
inline constexpr double kMaxChangedShare = 0.002;

engine::image::Image Shrink(const engine::image::Image& image, int factor);

struct ShotDifference {
    long changed = 0;  // pixels beyond the tolerance
    engine::image::Image diff;
};
// Both pictures the same size; otherwise every pixel counts as changed.
ShotDifference DiffShots(const engine::image::Image& golden, const engine::image::Image& fresh);

// Every scenario folder of `runDir` (<name>/screenshots/*.png) against `goldenDir`/<name>/*.png.
// With `refresh` the goldens are replaced by the run's pictures (shrunk). The lines say what
// matched, changed, is new or went missing; `failed` counts the mismatches.
struct ShotReport {
    std::vector<std::string> lines;
    int failed = 0;
};
ShotReport CompareShots(const std::filesystem::path& goldenDir, const std::filesystem::path& runDir, bool refresh);

// The pictures, each shrunk to `cellWidth`, in rows of `columns`.
engine::image::Image ContactSheet(const std::vector<engine::image::Image>& pictures, int columns, int cellWidth);

}  // namespace qorvote::host
