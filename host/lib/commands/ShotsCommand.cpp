/*
 * Compares a demo run's pictures with stored goldens, or lays them out on one contact sheet.
 * Declare must come first: it binds the options to the members and keeps the two subcommand
 * pointers, by which Run picks its branch. Both branches read the same run folder.
 */
#include "host/lib/commands/ShotsCommand.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/lib/ShotCompare.h"
#include "host/lib/Scenario.h"

namespace qorvote::host {

namespace fs = std::filesystem;

void ShotsCommand::Declare(CLI::App& parent, const BuildCatalog&) {
    app_ = parent.add_subcommand("shots", "golden screenshots of the demo scenarios, contact sheets");
    // Without this, a bare `shots` would reach Run with neither subcommand parsed and fall through
    // to the sheet branch.
    app_->require_subcommand(1);
    // Set before add_option, because capture_default_str takes the help's default text from the
    // value held at that moment.
    goldens_ = (SourceTree() / "tests" / "goldens").string();
    compare_ = app_->add_subcommand("compare", "compare a demo run's pictures with the goldens (1 on a change)");
    compare_->add_option("run", run_, "the demo output folder")->capture_default_str();
    compare_->add_option("--goldens", goldens_, "the goldens folder")->capture_default_str();
    compare_->add_flag("--refresh", refresh_, "replace the goldens with this run's pictures");
    sheet_ = app_->add_subcommand("sheet", "one picture of a demo run's screenshots, in rows of --columns");
    sheet_->add_option("run", run_, "the demo output folder")->capture_default_str();
    sheet_->add_option("out", sheetOut_, "the PNG to write")->required();
    sheet_->add_option("--columns", columns_, "pictures per row")->capture_default_str();
    sheet_->add_option("--width", cellWidth_, "width of each picture")->capture_default_str();
}

int ShotsCommand::Run(const CommandContext& c) {
    if (compare_->parsed()) {
        if (!fs::is_directory(run_)) {
            c.err << "qorvote shots: no run folder " << run_ << "\n";
            return kExitFailure;
        }
        ShotReport r = CompareShots(goldens_, run_, refresh_);
        for (const auto& l : r.lines) c.out << l << "\n";
        c.out << (refresh_ ? "goldens refreshed in " : "goldens compared: ") << goldens_
              << (refresh_ ? "" : (r.failed ? ", " + std::to_string(r.failed) + " differ" : ", all match")) << "\n";
        return r.failed ? kExitFailure : 0;
    }
    std::vector<engine::image::Image> pictures;
    std::vector<fs::path> dirs;
    std::error_code ec;
    // A run folder that cannot be opened gives an empty iteration through ec, and so ends at the
    // "no screenshots" message below.
    for (const auto& e : fs::directory_iterator(run_, ec))
        if (fs::is_directory(e.path() / "screenshots")) dirs.push_back(e.path() / "screenshots");
    // Directory iteration has no fixed order; sorting the folders here and the files below keeps
    // each picture's place on the sheet the same from run to run.
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs) {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(d, ec))
            if (e.path().extension() == ".png" && e.path().string().find(".diff.") == std::string::npos)
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            auto image = engine::image::Decode(std::string_view(ss.str()));
            if (image.ok()) pictures.push_back(std::move(image).value());
        }
    }
    if (pictures.empty()) {
        c.err << "qorvote shots: no screenshots under " << run_ << "\n";
        return kExitFailure;
    }
    auto sheet = ContactSheet(pictures, columns_, cellWidth_);
    auto bytes = engine::image::EncodePng(sheet);
    std::ofstream out(sheetOut_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open shows here too, since writing to a stream that never opened leaves it failed.
    if (!out) {
        c.err << "qorvote shots: cannot write " << sheetOut_ << "\n";
        return kExitFailure;
    }
    c.out << sheetOut_ << ": " << pictures.size() << " pictures\n";
    return 0;
}

}  // namespace qorvote::host
