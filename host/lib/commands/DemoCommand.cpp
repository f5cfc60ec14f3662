/*
 * Runs scenario files one after another through the same run code as a single run. Run loads them
 * all, picks the named ones, turns each into RunOptions with ScenarioOptions, lays the command
 * line's overrides on top and calls RunAndReport. Bad input to the command itself stops
 * everything, while a scenario that fails is counted and the next one still runs.
 */
#include "host/lib/commands/DemoCommand.h"

#include <algorithm>

#include "host/lib/Scenario.h"
#include "host/lib/commands/RunArgs.h"
#include "host/lib/commands/RunCommand.h"

namespace qorvote::host {

namespace fs = std::filesystem;

void DemoCommand::Declare(CLI::App& parent, const BuildCatalog&) {
    // Set before the option is declared, because capture_default_str below copies the current
    // value into the help text.
    demosDir_ = DefaultDemosDir().string();
    app_ = parent.add_subcommand("demo",
                                 "run ready-made scenarios (content/demos/*.demo): each writes its screenshots, "
                                 "module.log and summary.txt into <out>/<name>");
    app_->add_option("name", names_, "scenarios to run (default: all)");
    app_->add_flag("--list", list_, "list the scenarios and stop");
    app_->add_option("--demos", demosDir_, "folder of the scenario files")->capture_default_str();
    app_->add_option("--out", out_, "output folder")->capture_default_str();
    app_->add_flag("--real-time", realTime_, "run in real time");
    app_->add_flag("--window", window_, "watch each scenario in a desktop window (real time; the mouse can take over)");
    app_->add_flag("--no-status", noStatus_, "no status line while running");
    app_->add_option("--screen", screen_,
                     "run every scenario on this screen, WIDTHxHEIGHT (its taps move to the same controls)");
    app_->add_flag("--layout-check", layoutCheck_,
                   "no pictures: the layout check at each screenshot time; fails on a finding");
    app_->add_option("--device-id", deviceId_, "this device's id in every scenario (32 hex digits), for pictures that "
                     "never change from run to run");
    app_->add_option("--locale", locale_, "run every scenario in this locale, such as eu-ES");
}

int DemoCommand::Run(const CommandContext& c) {
    std::vector<std::string> errors;
    auto all = Scenario::LoadAll(demosDir_, &errors);
    for (const auto& e : errors) c.err << "qorvote demo: " << e << "\n";
    // One unreadable scenario file stops the command, even for --list or when another scenario was
    // named.
    if (!errors.empty()) return kExitFailure;
    if (list_) {
        for (const auto& s : all) c.out << s.name << "  " << s.description << "\n";
        return 0;
    }
    // The pointers refer to elements of `all`, which must not change from here on.
    std::vector<const Scenario*> chosen;
    if (names_.empty())
        for (const auto& s : all) chosen.push_back(&s);
    // Names are resolved before the first run starts, so a misspelt second name does not surface
    // after a long first run. A name given twice runs twice, into the same folder.
    for (const auto& n : names_) {
        auto it = std::find_if(all.begin(), all.end(), [&](const Scenario& s) { return s.name == n; });
        if (it == all.end()) {
            std::string names;
            for (const auto& s : all) names += (names.empty() ? "" : ", ") + s.name;
            c.err << "qorvote demo: no scenario \"" << n << "\" in " << demosDir_ << " (" << names << ")\n";
            return kExitFailure;
        }
        chosen.push_back(&*it);
    }
    if (chosen.empty()) {
        c.err << "qorvote demo: no scenarios in " << demosDir_ << "\n";
        return kExitFailure;
    }
    int failed = 0;
    for (const auto* s : chosen) {
        auto options = ScenarioOptions(*s, c.catalog);
        if (!options.ok()) {
            c.err << "qorvote demo: " << options.error() << "\n";
            ++failed;
            continue;
        }
        RunOptions& o = options.value();
        if (!screen_.empty()) {
            // The screen the scenario was written for is kept before ParseScreen overwrites it. If
            // a 1080x1920 scenario runs with --screen 720x1280, scriptScreen becomes 1080x1920;
            // with an equal size it is left alone.
            const std::pair<int, int> written{o.screenWidth, o.screenHeight};
            if (!ParseScreen(screen_, o.screenWidth, o.screenHeight)) {
                c.err << "qorvote demo: --screen: expected WIDTHxHEIGHT, got \"" << screen_ << "\"\n";
                // The value is the same for every scenario, so a bad one ends the command rather
                // than counting as one failure.
                return kExitFailure;
            }
            if (written != std::pair{o.screenWidth, o.screenHeight}) o.scriptScreen = written;
        }
        if (!locale_.empty()) o.locale = locale_;
        if (layoutCheck_) o.layoutCheck = true;
        if (!deviceId_.empty()) o.deviceId = deviceId_;
        // Replaces whatever output folder the scenario's options gave, so that scenarios do not
        // write over each other.
        o.outDir = fs::path(out_) / s->name;
        o.scriptBase = s->file.parent_path();
        if (!s->script.empty()) {
            if (o.scriptFile) {
                c.err << "qorvote demo: " << s->file.string() << ": both a script file and a [script] section\n";
                ++failed;
                continue;
            }
            // Blank lines keep the script's line numbers those of the file.
            o.scriptText = std::string(static_cast<size_t>(s->scriptLine - 1), '\n') + s->script;
        }
        // These flags only switch things on or off in one direction: without --real-time, a
        // scenario that asks for real time itself still gets it.
        if (realTime_) o.realTime = true;
        if (window_) o.window = true;
        if (noStatus_) o.status = false;
        c.out << "== demo " << s->name << ": " << s->description << "\n";
        if (RunAndReport(o, c, "qorvote demo " + s->name) != 0) ++failed;
    }
    c.out << "demo output: " << fs::path(out_).string() << "\n";
    return failed ? kExitFailure : 0;
}

}  // namespace qorvote::host
