/*
 * Declares the options of a run once and uses them for both a command line and a scenario file.
 * AddRunOptions binds each option to a field of the RunArgs, the parse fills them, and
 * FinishRunOptions hands the result out or reports the first problem. Errors come by two ways:
 * CLI11 throws for its own checks, while the callbacks here collect messages in `errors`, so
 * FinishRunOptions has to be called after each parse. ScenarioOptions walks the whole path for a
 * scenario by building an argument list from its keys.
 */
#include "host/lib/commands/RunArgs.h"

#include <algorithm>
#include <charconv>

#include "host/lib/run/HostKeys.h"
#include "module/common/SceneIndices.h"

namespace qorvote::host {

namespace fs = std::filesystem;

namespace {

// "facepaint (0), match-vote (1), season-vote (2), third (3) of the common build, none (no key)".
std::string FeatureHelp() {
    std::string module, common;
    for (const FeatureScene& f : FeatureScenes) {
        // Scenes of the common build go into their own list, so that the help can name them apart
        // from the rest.
        std::string& list = f.commonOnly ? common : module;
        list += (list.empty() ? "" : ", ") + std::string(f.name) + " (" + std::to_string(f.sceneId) + ")";
    }
    return module + ", " + common + " of the common build, none (no key)";
}

bool SplitKeyValue(const std::string& text, std::string& key, std::string& value) {
    // Splits at the first equals sign, so a value may hold more of them: "a=b=c" gives key "a" and
    // value "b=c". "a=" gives an empty value, and "=b" is refused for its empty key.
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// `out` may be written even when the result is false: "12x" leaves 12 in it. The callers therefore
// parse into a local and copy it only on success.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}


// Declares options into one RunArgs: each helper is one line per option below. It is gone once
// the options are declared, so what the parse calls back holds the RunArgs, never this object.
class Declare {
public:
    Declare(CLI::App& app, RunArgs& args) : app_(app), a_(args) {}

    template <class T>
    CLI::Option* Value(const std::string& key, T& target, const std::string& help) {
        // CLI11 converts the text to T itself here, so a bad value is thrown by the parse and does
        // not go through `errors`.
        return Keep(key, app_.add_option("--" + key, target, help));
    }
    template <class T>
    CLI::Option* Optional(const std::string& key, std::optional<T>& target, const std::string& help) {
        // The callback outlives this helper: it holds only the RunArgs it writes to.
        return Keep(key, app_.add_option_function<std::string>(
                             "--" + key,
                             [errors = &a_.errors, key, &target](const std::string& text) {
                                 // `target` is captured by reference and written during the parse,
                                 // so the RunArgs must still be at the same address then.
                                 Set(*errors, key, text, target);
                             },
                             help));
    }
    CLI::Option* Flag(const std::string& key, bool& target, const std::string& help) {
        return Keep(key, app_.add_flag("--" + key, target, help));
    }
    // A flag whose value is the opposite of the option's presence.
    CLI::Option* NoFlag(const std::string& key, bool& target, const std::string& help) {
        // A plain `--no-status` arrives as 1 and makes the target false; a count of 0 or less
        // makes it true.
        return Keep(key, app_.add_flag_function("--" + key, [&target](int64_t n) { target = n <= 0; }, help));
    }
    // One text, handed to `take`.
    CLI::Option* Text(const std::string& key, std::function<void(const std::string&)> take, const std::string& help) {
        // For options whose text needs its own parsing or fills more than one field, such as the
        // screen size.
        return Keep(key, app_.add_option_function<std::string>("--" + key, std::move(take), help));
    }
    // Repeatable texts, each handed to `each`.
    CLI::Option* Each(const std::string& key, std::function<void(const std::string&)> each, const std::string& help) {
        return Keep(key, app_.add_option_function<std::vector<std::string>>(
                             "--" + key,
                             [each](const std::vector<std::string>& texts) {
                                 for (const auto& t : texts) each(t);
                             },
                             help));
    }
    // Gives an option declared earlier, for use in excludes. The lookup throws for a key not
    // declared yet, so the order of the declarations below matters: "server" has to come before
    // "no-tls".
    CLI::Option* operator[](const std::string& key) const { return a_.declared.at(key); }
    // Sets the group for the options declared after it, up to the next call.
    void Group(const std::string& name) { app_.option_defaults()->group(name); }

private:
    // Each helper passes its option through here, which is what makes it available to the lookup
    // by key.
    CLI::Option* Keep(const std::string& key, CLI::Option* option) { return a_.declared[key] = option; }
    template <class T>
    static void Set(std::vector<std::string>& errors, const std::string& key, const std::string& text,
                    std::optional<T>& target) {
        // Integers are checked in full and a failure is recorded with the option's name, leaving
        // the target unset. Other types are built straight from the text.
        if constexpr (std::is_same_v<T, int>) {
            int n = 0;
            if (!ParseInt(text, n)) return errors.push_back("--" + key + ": expected an integer, got \"" + text + "\"");
            target = n;
        } else {
            target = T(text);
        }
    }

    CLI::App& app_;
    RunArgs& a_;
};

}  // namespace

// Width and height are written only when both halves parse, so a failed call leaves the caller's
// values as they were. "720x1280" splits at the first x; "720x" fails because the second half is
// empty.
bool ParseScreen(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    auto x = text.find_first_of("xX");
    if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

// Options and callbacks keep references into `a`. It must not be moved, copied in place of the
// original or destroyed between this call and the end of the parse.
void AddRunOptions(CLI::App& app, RunArgs& a, const BuildCatalog& catalog) {
    RunOptions& o = a.options;
    Declare d(app, a);
    std::string builds;
    // The description of `--build` is put together from the catalog, so a build added there shows
    // up in the help and in the allowed names without a change here.
    for (const auto& b : catalog.All()) builds += "\n  " + b.name + ": " + b.description;

    d.Group("The host's parameters (preferences keys)");
    d.Value("build", o.build, "the app build whose scenes run:" + builds)
        ->check(CLI::IsMember(catalog.Names()))
        ->capture_default_str();
    d.Optional("feature", o.feature, "feature to open (\"scene_id\"): " + FeatureHelp())
        ->check(CLI::IsMember(FeatureNames()));
    // CLI::Number also lets a fraction such as 1.5 through. For an integer target, ParseInt then
    // refuses it and the message ends up in `errors`.
    d.Optional("scene-id", o.sceneId, "raw \"scene_id\" value")->check(CLI::Number)->excludes(d["feature"]);
    d.Optional("locale", o.locale, "\"feature_locale\", such as en-GB or es-ES");
    d.Optional("club", o.club, "club code whose content \"facepaint_url\" names (RVL)");
    d.Optional("team", o.team, "team name of the sample clubs, for \"facepaint_url\"")->excludes(d["club"]);
    d.Optional("game-mode", o.gameMode, "\"game_mode\": 0 live vote, other: results")->check(CLI::Number);
    d.Optional("current-game", o.currentGame, "\"current_game\": target name of the open vote");
    d.Optional("username", o.username, "\"username\"");
    d.Optional("email", o.email, "\"email\"");
    d.Optional("account-id", o.accountId, "\"orbi_id\"");
    d.Flag("from-unity", o.fromUnity, "\"from_unity\" = 1 (coming back from facepaint)");
    // These callbacks run at parse time, after `d` has gone: they hold only `a`.
    d.Each("set", [&a, &o](const std::string& s) {
        std::string k, v;
        if (!SplitKeyValue(s, k, v)) return a.errors.push_back("--set: expected KEY=VALUE, got \"" + s + "\"");
        o.setStrings.emplace_back(k, v);
    }, "any string key, KEY=VALUE (repeatable)");
    // Here the value has to be a whole integer as well: "lives=3" is stored as the pair lives and
    // 3, while "lives=3x" is an error.
    d.Each("set-int", [&a, &o](const std::string& s) {
        std::string k, v;
        int n = 0;
        if (!SplitKeyValue(s, k, v) || !ParseInt(v, n))
            return a.errors.push_back("--set-int: expected KEY=INTEGER, got \"" + s + "\"");
        o.setInts.emplace_back(k, n);
    }, "any integer key, KEY=N (repeatable)");
    d.Value("unset", o.deleteKeys, "delete a key before the start (repeatable)");

    d.Group("Device");
    // One text fills two fields, so nothing ties the option to a default; default_str only gives
    // the help something to show and sets no value.
    d.Text("screen", [&a, &o](const std::string& s) {
        if (!ParseScreen(s, o.screenWidth, o.screenHeight))
            return a.errors.push_back("--screen: expected WIDTHxHEIGHT, got \"" + s + "\"");
    }, "screen size in pixels, WIDTHxHEIGHT")->default_str("1080x1920");
    // With the delimiter one argument can carry several names: "camera,storage" becomes two
    // entries.
    d.Value("grant", o.grant, "permissions granted: camera, storage or an Android name")->delimiter(',');
    d.Value("deny", o.deny, "permissions denied")->delimiter(',');
    d.Value("on-request", o.onRequest, "the user's answer when asked: grant, deny, keep")
        ->check(CLI::IsMember({"grant", "deny", "keep"}))
        ->capture_default_str();
    d.Optional("camera", o.cameraFile,
               "front camera: a PNG or JPEG picture, a video file or webcam[:N] (faces are tracked), or a .txt "
               "description of pictures with their face rectangles (default: no camera)");
    d.Optional("data", o.dataDir,
               "kept data folder (preferences, storage, gallery), reused between runs; default: <out>/data, "
               "emptied first");

    d.Group("Time, input and screenshots");
    d.Value("seconds", o.seconds, "seconds to run")->capture_default_str();
    d.Flag("real-time", o.realTime, "run in real time (default: virtual time, fast)");
    d.Flag("draw-every-frame", o.drawEveryFrame,
           "draw every frame on the virtual clock too (default there: only the frames a screenshot or the module reads)");
    d.Value("fps", o.fps, "frames per second")->capture_default_str();
    // The flag is named for the opposite of the field: giving it sets stopOnExit to false.
    d.NoFlag("keep-running", o.stopOnExit, "run the time out even after the module has left");
    d.Optional("script", o.scriptFile, "input script: one event a line, at a time in seconds (taps, drags, keys)");
    d.Value("screenshot-at", o.screenshotAt, "screenshot times in seconds, comma-separated")->delimiter(',');
    d.Value("screenshot-every", o.screenshotEvery, "a screenshot every N seconds");
    d.Flag("screenshot-at-end", o.screenshotAtEnd, "a screenshot when the run ends");
    d.Flag("layout-check", o.layoutCheck, "no pictures: the layout check at each screenshot time; fails on a finding");
    d.Value("out", o.outDir, "output folder: screenshots, module.log, summary.txt")->default_str("out/run");
    d.NoFlag("no-status", o.status, "no status line while running");
    d.Flag("window", o.window,
           "show the run in a desktop window, in real time: the mouse is the finger, Escape or Backspace the back "
           "key; closing the window ends the run");
    d.Value("window-scale", o.windowScale, "the window's size as a part of the screen size (default: fit the display)")
        ->check(CLI::Range(0.05, 4.0));

    d.Group("Server and settings");
    // Declared first in this group, because the options that only make sense for the embedded
    // server exclude it through d["server"].
    d.Optional("server", o.serverUrl, "use this server (http(s)://host:port) instead of the embedded one");
    d.Optional("ca", o.caFile, "CA file to trust for --server")->check(CLI::ExistingFile);
    d.NoFlag("no-tls", o.tls, "embedded server over plain HTTP")->excludes(d["server"]);
    d.Optional("content", o.contentDir, "content folder of the embedded server")->check(CLI::ExistingDirectory);
    d.Optional("games", o.gamesFile,
               "embedded server: the games (schedule, candidates, votes) from this file, in the form of the "
               "content's data/games.json")
        ->excludes(d["server"]);
    d.Value("fault", o.faults,
            "embedded server fault, /PATH=KIND with KIND drop, status:CODE, delay:MS, truncate or trickle[:BYTES_PER_SECOND] (repeatable; "
            "/prefix/* for a folder)")
        ->excludes(d["server"]);
    d.Value("earlier-vote", o.earlierVotes,
            "embedded server: this device voted TARGET=RESPONSE before the run (repeatable; a finished game "
            "then has the user's answer and prize)")
        ->excludes(d["server"]);
    d.Optional("settings", o.settingsFile, "settings file (default: the development settings)")
        ->check(CLI::ExistingFile);
    // The group is a setting of the app, not of `d`. Without this line, options a caller adds
    // later would appear under "Server and settings".
    app.option_defaults()->group("Options");
}

// Only the first collected message is returned. The options are copied out, so the result does not
// depend on the RunArgs afterwards.
engine::Result<RunOptions> FinishRunOptions(const RunArgs& a) {
    if (!a.errors.empty()) return engine::Fail(a.errors.front());
    return a.options;
}

// A scenario's keys are the long option names without the dashes, checked by a parser of its own
// with the same declarations as the command line. Every failure names the scenario file.
engine::Result<RunOptions> ScenarioOptions(const Scenario& s, const BuildCatalog& catalog) {
    CLI::App app{"scenario"};
    RunArgs a;
    AddRunOptions(app, a, catalog);
    std::vector<std::string> args;
    for (const auto& [key, value] : s.options) {
        CLI::Option* option = nullptr;
        try {
            // Looked up before the parse, so that an unknown key is reported by its name in the
            // file and the kind of option is known below.
            option = app.get_option("--" + key);
        } catch (const CLI::OptionNotFound&) {
            return engine::Fail(s.file.string() + ": unknown option \"" + key + "\"");
        }
        // A flag takes no separate argument, so its value has to be joined to it:
        // "--real-time=true". As a token of its own, "true" would be left over as a stray
        // argument. Other options get name and value as two tokens.
        if (option->get_expected_max() == 0) {  // a flag
            if (value != "true" && value != "false")
                return engine::Fail(s.file.string() + ": " + key + " takes true or false");
            args.push_back("--" + key + "=" + value);
        } else {
            args.push_back("--" + key);
            args.push_back(value);
        }
    }
    // The vector form of CLI11's parse reads from the back, so the list is turned round: {"--fps",
    // "30"} becomes {"30", "--fps"}.
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return engine::Fail(s.file.string() + ": " + e.what());
    }
    // A parse that did not throw may still have left messages from the callbacks, such as a
    // malformed screen size.
    auto finished = FinishRunOptions(a);
    if (!finished.ok()) return engine::Fail(s.file.string() + ": " + finished.error());
    return finished;
}

}  // namespace qorvote::host
