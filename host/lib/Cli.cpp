/*
 * Turns a command line into one of five actions: a single module run, a batch of demo scenarios,
 * preference edits, a development server or a packing job. The parser writes into local variables
 * bound by address, and the block of the parsed subcommand then acts on them. A run and a demo
 * share one path: AddRunOptions declares the options, FinishRunOptions converts the parsed texts,
 * and Run executes the result. The order matters, because the conversion asks the registered
 * options whether they were given. A missing preference key gives exit code 1, other refusals and
 * failures 2, while CLI11 picks its own codes for a command line it rejects.
 */
#include "host/lib/Cli.h"

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "devserver/packer/ContentPacker.h"
#include "devserver/server/DevServer.h"
#include "engine/device/PreferencesStore.h"
#include "module/common/Settings.h"
#include "host/lib/HostRun.h"
#include "host/lib/Scenario.h"
#include "host/lib/StatusLine.h"

namespace qorvote::host {

namespace fs = std::filesystem;

namespace {

// ---- run options ----------------------------------------------------------------------------

struct RunArgs {
    // Options that need no conversion are bound straight into o; the texts and flags below are
    // copied or converted into it by FinishRunOptions.
    RunOptions o;
    std::string feature, locale, club, team, currentGame, username, email, accountId;
    // The starting values of screen and out do reach the run, as FinishRunOptions uses them
    // whether or not the option was given.
    std::string screen = "1080x1920", data, script, camera, server, ca, content, settings, out = "out/run";
    // These starting values stay here unless the option is given, so -1 is not passed on as a
    // scene id.
    int sceneId = -1, gameMode = 1;
    std::vector<std::string> set, setInt, unset, grant, deny, faults;
    std::vector<double> shotAt;
    bool realTime = false, keepRunning = false, noTls = false, noStatus = false, shotAtEnd = false;
    // Lets FinishRunOptions tell an option that was given from one that merely holds its starting
    // value. The pointers belong to the CLI::App passed to AddRunOptions, so they are good only
    // while that app lives.
    std::map<std::string, CLI::Option*> opt;
};

// Binds each option to a field of a, so a must stay at its address until parsing is over. The run
// command and the scenario reader both call this, which is why a scenario file accepts the same
// names as the command line. A new option that FinishRunOptions asks about must be registered
// through add, or its lookup there throws.
void AddRunOptions(CLI::App& app, RunArgs& a, const BuildCatalog& catalog) {
    auto& o = a.o;
    // Records the option under its key and hands it back, so that checks and exclusions can be
    // chained to it.
    auto add = [&](const std::string& key, CLI::Option* option) {
        a.opt[key] = option;
        return option;
    };
    std::string builds;
    for (const auto& b : catalog.All()) builds += "\n  " + b.name + ": " + b.description;

    // The group applies to options added after this call, so moving an option to another place
    // below also moves it in the help text.
    app.option_defaults()->group("The host's parameters (preferences keys)");
    add("build", app.add_option("--build", o.build, "the app build whose scenes run:" + builds))
        ->check(CLI::IsMember(catalog.Names()))
        ->capture_default_str();
    add("feature", app.add_option("--feature", a.feature,
                                  "feature to open (\"scene_id\"): facepaint (0), match-vote (1), "
                                  "season-vote (2) and third (3) of the common build, none (no key)"))
        ->check(CLI::IsMember({"facepaint", "match-vote", "season-vote", "third", "none"}));
    // An exclusion works in both directions but needs the other option to be registered first:
    // before that, the map would give a null pointer.
    add("scene-id", app.add_option("--scene-id", a.sceneId, "raw \"scene_id\" value"))->excludes(a.opt["feature"]);
    add("locale", app.add_option("--locale", a.locale, "\"feature_locale\", such as en-GB or es-ES"));
    add("club", app.add_option("--club", a.club, "club code whose content \"facepaint_url\" names (RVL)"));
    add("team", app.add_option("--team", a.team, "team name of the sample clubs, for \"facepaint_url\""))
        ->excludes(a.opt["club"]);
    add("game-mode", app.add_option("--game-mode", a.gameMode, "\"game_mode\": 0 live vote, other: results"));
    add("current-game", app.add_option("--current-game", a.currentGame, "\"current_game\": target name of the open vote"));
    add("username", app.add_option("--username", a.username, "\"username\""));
    add("email", app.add_option("--email", a.email, "\"email\""));
    add("account-id", app.add_option("--account-id", a.accountId, "\"orbi_id\""));
    add("from-unity", app.add_flag("--from-unity", o.fromUnity, "\"from_unity\" = 1 (coming back from facepaint)"));
    add("set", app.add_option("--set", a.set, "any string key, KEY=VALUE (repeatable)"));
    add("set-int", app.add_option("--set-int", a.setInt, "any integer key, KEY=N (repeatable)"));
    add("unset", app.add_option("--unset", a.unset, "delete a key before the start (repeatable)"));

    app.option_defaults()->group("Device");
    add("screen", app.add_option("--screen", a.screen, "screen size in pixels, WIDTHxHEIGHT")->capture_default_str());
    // With the delimiter, "camera,storage" arrives as two entries; --deny below splits the same
    // way.
    add("grant", app.add_option("--grant", a.grant, "permissions granted: camera, storage or an Android name")
                     ->delimiter(','));
    add("deny", app.add_option("--deny", a.deny, "permissions denied")->delimiter(','));
    add("on-request", app.add_option("--on-request", o.onRequest, "the user's answer when asked: grant, deny, keep")
                          ->check(CLI::IsMember({"grant", "deny", "keep"}))
                          ->capture_default_str());
    add("camera", app.add_option("--camera", a.camera,
                                 "front camera: a description file of pictures, each with its face "
                                 "rectangle (default: no camera)"));
    add("data", app.add_option("--data", a.data,
                               "kept data folder (preferences, storage, gallery), reused between runs; "
                               "default: <out>/data, emptied first"));

    app.option_defaults()->group("Time, input and screenshots");
    add("seconds", app.add_option("--seconds", o.seconds, "seconds to run")->capture_default_str());
    add("real-time", app.add_flag("--real-time", a.realTime, "run in real time (default: virtual time, fast)"));
    add("fps", app.add_option("--fps", o.fps, "frames per second")->capture_default_str());
    add("keep-running", app.add_flag("--keep-running", a.keepRunning,
                                     "run the time out even after the module has left"));
    add("script", app.add_option("--script", a.script,
                                 "input script: one event a line, at a time in seconds (taps, drags, keys)"));
    add("screenshot-at", app.add_option("--screenshot-at", a.shotAt, "screenshot times in seconds, comma-separated")
                             ->delimiter(','));
    add("screenshot-every", app.add_option("--screenshot-every", o.screenshotEvery, "a screenshot every N seconds"));
    add("screenshot-at-end", app.add_flag("--screenshot-at-end", a.shotAtEnd, "a screenshot when the run ends"));
    add("out", app.add_option("--out", a.out, "output folder: screenshots, module.log, summary.txt")
                   ->capture_default_str());
    add("no-status", app.add_flag("--no-status", a.noStatus, "no status line while running"));

    app.option_defaults()->group("Server and settings");
    add("server", app.add_option("--server", a.server,
                                 "use this server (http(s)://host:port) instead of the embedded one"));
    add("ca", app.add_option("--ca", a.ca, "CA file to trust for --server")->check(CLI::ExistingFile));
    // The embedded server's transport and faults mean nothing to an outside server, so --no-tls
    // and --fault each refuse to appear together with --server.
    add("no-tls", app.add_flag("--no-tls", a.noTls, "embedded server over plain HTTP"))->excludes(a.opt["server"]);
    add("content", app.add_option("--content", a.content, "content folder of the embedded server")
                       ->check(CLI::ExistingDirectory));
    add("fault", app.add_option("--fault", a.faults,
                                "embedded server fault, /PATH=KIND with KIND drop, status:CODE, delay:MS or "
                                "truncate (repeatable; /prefix/* for a folder)"))
        ->excludes(a.opt["server"]);
    add("settings", app.add_option("--settings", a.settings, "settings file (default: the development settings)")
                        ->check(CLI::ExistingFile));
    // Puts the default group back, so options added to this app later do not land under the server
    // heading.
    app.option_defaults()->group("Options");
}

// Splits at the first equals sign, so the value may hold more of them: "a=b=c" gives "a" and
// "b=c". "a=" gives an empty value, while "=b" and a text without the sign are refused and leave
// key and value untouched.
bool SplitKeyValue(const std::string& text, std::string& key, std::string& value) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// Turns the parsed texts into run options; false with a message for a bad value.
bool FinishRunOptions(RunArgs& a, std::string& error) {
    auto& o = a.o;
    // Counts appearances on the command line, so a value equal to the default still counts as
    // given. at() throws for a key that was not registered instead of quietly adding a null
    // pointer.
    auto given = [&](const char* key) { return a.opt.at(key)->count() > 0; };
    // From here to the account id, an option left out leaves its field in o as it was.
    if (given("feature")) o.feature = a.feature;
    if (given("scene-id")) o.sceneId = a.sceneId;
    if (given("locale")) o.locale = a.locale;
    if (given("club")) o.club = a.club;
    if (given("team")) o.team = a.team;
    if (given("game-mode")) o.gameMode = a.gameMode;
    if (given("current-game")) o.currentGame = a.currentGame;
    if (given("username")) o.username = a.username;
    if (given("email")) o.email = a.email;
    if (given("account-id")) o.accountId = a.accountId;
    for (const auto& s : a.set) {
        std::string k, v;
        // The comma operator stores the message first and then makes false the returned value; the
        // other refusals here use the same form. Entries before the bad one are already in o by
        // then, so callers must drop o after a false.
        if (!SplitKeyValue(s, k, v)) return error = "--set: expected KEY=VALUE, got \"" + s + "\"", false;
        o.setStrings.emplace_back(k, v);
    }
    for (const auto& s : a.setInt) {
        std::string k, v;
        int n = 0;
        size_t used = 0;
        bool okNumber = SplitKeyValue(s, k, v);
        // stoi stops at the first character that does not fit: "12ab" gives 12 with used at 2, and
        // the comparison with the length 4 refuses it. An empty, wordy or out-of-range value
        // throws and is refused too.
        if (okNumber) try {
                n = std::stoi(v, &used);
                okNumber = used == v.size();
            } catch (const std::exception&) {
                okNumber = false;
            }
        if (!okNumber) return error = "--set-int: expected KEY=INTEGER, got \"" + s + "\"", false;
        o.setInts.emplace_back(k, n);
    }
    o.deleteKeys = a.unset;
    {
        // For "1080x1920" the reads give 1080, 'x' and 1920, and the try for one more character
        // must fail. "1080x1920p" is refused because that last read finds 'p'. The stream skips
        // blanks, so "1080 x 1920" passes as well.
        int w = 0, h = 0;
        char x = 0, extra = 0;
        std::istringstream in(a.screen);
        if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> extra))
            return error = "--screen: expected WIDTHxHEIGHT, got \"" + a.screen + "\"", false;
        o.screenWidth = w;
        o.screenHeight = h;
    }
    o.grant = a.grant;
    o.deny = a.deny;
    // Set only when given, so that the run can tell a kept folder from its own default one, which
    // is emptied first.
    if (given("data")) o.dataDir = fs::path(a.data);
    o.realTime = a.realTime;
    // The options are worded as exceptions and o holds the positive form, so this one, the status
    // line and TLS are turned around.
    o.stopOnExit = !a.keepRunning;
    if (given("script")) o.scriptFile = fs::path(a.script);
    if (given("camera")) o.cameraFile = fs::path(a.camera);
    o.screenshotAt = a.shotAt;
    o.screenshotAtEnd = a.shotAtEnd;
    o.outDir = a.out;
    o.status = !a.noStatus;
    if (given("server")) o.serverUrl = a.server;
    if (given("ca")) o.caFile = fs::path(a.ca);
    o.tls = !a.noTls;
    if (given("content")) o.contentDir = fs::path(a.content);
    o.faults = a.faults;
    if (given("settings")) o.settingsFile = fs::path(a.settings);
    return true;
}

// Runs one prepared set of options and returns the exit code: 0 with the summary and output folder
// on out, or 2 with the reason on err after the title. The title lets a demo name the scenario
// that failed. The status line needs both a terminal and o.status, so output sent to a file stays
// free of it.
int Run(RunOptions o, std::ostream& out, std::ostream& err, bool terminal, const std::string& title) {
    StatusLine status(out, terminal && o.status);
    auto result = HostRun(std::move(o)).Execute(&status);
    if (!result.ok) {
        err << title << ": " << result.error << "\n";
        return 2;
    }
    out << result.summary.Text();
    out << "output: " << result.outDir.string() << "\n";
    return 0;
}

// The scenario's lines as `run` arguments.
bool ScenarioOptions(const Scenario& s, const BuildCatalog& catalog, RunArgs& a, std::string& error) {
    // This parser lives only for this call, and a.opt points into it. FinishRunOptions therefore
    // has to run before the return, and a.opt must not be used afterwards; the finished values in
    // a.o stay good.
    CLI::App app{"scenario"};
    AddRunOptions(app, a, catalog);
    std::vector<std::string> args;
    for (const auto& [key, value] : s.options) {
        CLI::Option* option = nullptr;
        // Looking the option up first serves two ends: an unknown key is reported with the file's
        // name, and the option itself tells whether it is a flag.
        try {
            option = app.get_option("--" + key);
        } catch (const CLI::OptionNotFound&) {
            return error = s.file.string() + ": unknown option \"" + key + "\"", false;
        }
        // A flag takes no separate argument, so its value has to be attached: "real-time" with
        // "false" becomes "--real-time=false". Other options become two arguments, such as
        // "--locale" and "en-GB".
        if (option->get_expected_max() == 0) {  // a flag
            if (value != "true" && value != "false")
                return error = s.file.string() + ": " + key + " takes true or false", false;
            args.push_back("--" + key + "=" + value);
        } else {
            args.push_back("--" + key);
            args.push_back(value);
        }
    }
    // CLI11 takes a vector of arguments last first, so "--fps", "30" has to be handed over as
    // "30", "--fps".
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return error = s.file.string() + ": " + e.what(), false;
    }
    return FinishRunOptions(a, error);
}

// ---- prefs ----------------------------------------------------------------------------------

bool IsIntKey(const std::string& key) {
    for (const char* k : {"scene_id", "from_unity", "game_mode", "tutorial_complete", "share_data",
                          "soccer_share_data"})
        if (key == k) return true;
    return false;
}

// Escapes quotes, backslashes and newlines so that a listed value stays on one line and its end is
// clear: a"b is shown as "a\"b". Only the list uses it; "prefs get" prints the value as stored.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Takes the arguments without a program name and puts one in front, since the parser skips
// argv[0]. The pointers refer to the strings in args, which outlive the call.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal) {
    std::vector<const char*> argv{"qorvote"};
    for (const auto& a : args) argv.push_back(a.c_str());
    return RunCli(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
}

// Everything is declared before the parse, and the variables bound to options share this
// function's scope, so they are still there when a command's block reads them.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool terminal) {
    BuildCatalog catalog = BuildCatalog::Standard();
    CLI::App app{
        "qorvote: runs the module as the host app would on a phone, with the development server, "
        "and the tools around it."};
    // Exactly one subcommand has to be named, so at most one of the blocks after the parse
    // applies. Without fallthrough, an option unknown to a subcommand is not tried on the main
    // command.
    app.require_subcommand(1, 1);
    app.fallthrough(false);

    // run
    RunArgs runArgs;
    CLI::App* run = app.add_subcommand(
        "run", "run the module once: the host writes its keys, starts scene 0 and watches until the "
               "time is up or the module leaves");
    AddRunOptions(*run, runArgs, catalog);

    // demo
    std::vector<std::string> demoNames;
    std::string demosDir = DefaultDemosDir().string(), demoOut = "out/demo";
    bool demoList = false, demoRealTime = false, demoNoStatus = false;
    CLI::App* demo = app.add_subcommand(
        "demo", "run ready-made scenarios (content/demos/*.demo): each writes its screenshots, "
                "module.log and summary.txt into <out>/<name>");
    demo->add_option("name", demoNames, "scenarios to run (default: all)");
    demo->add_flag("--list", demoList, "list the scenarios and stop");
    demo->add_option("--demos", demosDir, "folder of the scenario files")->capture_default_str();
    demo->add_option("--out", demoOut, "output folder")->capture_default_str();
    demo->add_flag("--real-time", demoRealTime, "run in real time");
    demo->add_flag("--no-status", demoNoStatus, "no status line while running");

    // prefs
    std::string prefsData = "out/run/data", prefsKey, prefsValue;
    bool prefsInt = false, prefsString = false;
    CLI::App* prefs = app.add_subcommand("prefs", "read and change the preferences store of a data folder");
    prefs->require_subcommand(1, 1);
    auto addData = [&](CLI::App* c) {
        c->add_option("--data", prefsData, "data folder that holds preferences.db")->capture_default_str();
    };
    CLI::App* prefsList = prefs->add_subcommand("list", "every key with its type and value");
    CLI::App* prefsGet = prefs->add_subcommand("get", "print one key's value");
    CLI::App* prefsSet = prefs->add_subcommand("set", "set one key");
    CLI::App* prefsDelete = prefs->add_subcommand("delete", "delete one key");
    // The four commands write to the same variables, which is fine because prefs accepts exactly
    // one of them at a time.
    for (auto* c : {prefsList, prefsGet, prefsSet, prefsDelete}) addData(c);
    for (auto* c : {prefsGet, prefsSet, prefsDelete}) c->add_option("key", prefsKey, "the key")->required();
    prefsSet->add_option("value", prefsValue, "the value")->required();
    auto* intFlag = prefsSet->add_flag("--int", prefsInt, "store as an integer (known keys have their own type)");
    prefsSet->add_flag("--string", prefsString, "store as a string")->excludes(intFlag);

    // devserver
    int port = 8470;
    std::string serverContent = DefaultContentDir().string(), serverData = "out/devserver", serverSettings;
    bool serverNoTls = false, serverQuiet = false;
    double serveFor = 0;
    CLI::App* devserverCmd = app.add_subcommand(
        "devserver", "serve the sample content and the game server on 127.0.0.1 until stopped (Ctrl-C)");
    devserverCmd->add_option("-p,--port", port, "port (0: any free one)")->capture_default_str()->check(CLI::Range(0, 65535));
    devserverCmd->add_option("--content", serverContent, "content folder")->capture_default_str()->check(CLI::ExistingDirectory);
    devserverCmd->add_option("--data", serverData, "data folder: vote store and the CA file")->capture_default_str();
    devserverCmd->add_flag("--no-tls", serverNoTls, "plain HTTP (default: HTTPS with a CA made at start)");
    devserverCmd->add_option("--settings", serverSettings, "settings file with the signing keys (default: the development settings)")
        ->check(CLI::ExistingFile);
    devserverCmd->add_flag("-q,--quiet", serverQuiet, "do not print each request");
    devserverCmd->add_option("--for", serveFor, "stop after this many seconds (0: at Ctrl-C)")->check(CLI::NonNegativeNumber);

    // pack
    std::string packFolder, packOut, packName = "facepaintbundle", packManifest;
    CLI::App* pack = app.add_subcommand("pack", "pack a folder into a content package and write the folder's manifest");
    pack->add_option("folder", packFolder, "folder whose files become the package's entries")
        ->required()
        ->check(CLI::ExistingDirectory);
    pack->add_option("out", packOut, "platform folder that receives the package and its manifest")->required();
    pack->add_option("--name", packName, "package name")->capture_default_str();
    pack->add_option("--manifest", packManifest, "manifest name (default: the out folder's name)");

    // Checked ahead of the parser so that a mistyped command gets a message naming it and the real
    // ones. A first argument starting with a dash is left to the parser, which handles --help.
    if (argc > 1 && argv[1][0] != '-') {
        std::string first = argv[1];
        bool known = false;
        // The empty filter asks for every declared subcommand; without an argument the call would
        // give the parsed ones, and nothing is parsed yet.
        for (const auto* sub : app.get_subcommands({})) known = known || sub->get_name() == first;
        if (!known) {
            err << "qorvote: unknown command \"" << first << "\" (run, demo, prefs, devserver, pack)\n"
                << "Run with --help for more information.\n";
            return 2;
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError: exit prints it to out and returns 0,
        // while real errors go to err with a nonzero code.
        return app.exit(e, out, err);
    }

    try {
        // An App converts to true once it was named on the command line, which is how each block
        // below knows it is meant.
        if (*run) {
            std::string error;
            if (!FinishRunOptions(runArgs, error)) {
                err << "qorvote run: " << error << "\nRun with --help for more information.\n";
                return 2;
            }
            return Run(runArgs.o, out, err, terminal, "qorvote run");
        }

        if (*demo) {
            std::vector<std::string> errors;
            auto all = Scenario::LoadAll(demosDir, &errors);
            for (const auto& e : errors) err << "qorvote demo: " << e << "\n";
            // One unreadable scenario file stops the whole command, even a listing or a run of
            // other scenarios, after all the errors were printed.
            if (!errors.empty()) return 2;
            if (demoList) {
                for (const auto& s : all) out << s.name << "  " << s.description << "\n";
                return 0;
            }
            // The pointers refer to elements of all, which must not change from here on. All names
            // are resolved before the first run, so a misspelt one stops the command with nothing
            // started. A name given twice runs twice.
            std::vector<const Scenario*> chosen;
            if (demoNames.empty())
                for (const auto& s : all) chosen.push_back(&s);
            for (const auto& n : demoNames) {
                auto it = std::find_if(all.begin(), all.end(), [&](const Scenario& s) { return s.name == n; });
                if (it == all.end()) {
                    std::string names;
                    for (const auto& s : all) names += (names.empty() ? "" : ", ") + s.name;
                    err << "qorvote demo: no scenario \"" << n << "\" in " << demosDir << " (" << names << ")\n";
                    return 2;
                }
                chosen.push_back(&*it);
            }
            if (chosen.empty()) {
                err << "qorvote demo: no scenarios in " << demosDir << "\n";
                return 2;
            }
            int failed = 0;
            for (const auto* s : chosen) {
                // Fresh for each scenario, so no option carries over from the one before. A
                // scenario that fails is counted and the rest still run; the exit code is 2 if the
                // count is above zero.
                RunArgs a;
                std::string error;
                if (!ScenarioOptions(*s, catalog, a, error)) {
                    err << "qorvote demo: " << error << "\n";
                    ++failed;
                    continue;
                }
                // Has to follow ScenarioOptions, which fills outDir from the scenario or the
                // default. With the default folder, a scenario called "vote" writes to
                // out/demo/vote, whatever output folder its file names.
                a.o.outDir = fs::path(demoOut) / s->name;
                a.o.scriptBase = s->file.parent_path();
                if (!s->script.empty()) {
                    if (a.o.scriptFile) {
                        err << "qorvote demo: " << s->file.string() << ": both a script file and a [script] section\n";
                        ++failed;
                        continue;
                    }
                    // Blank lines keep the script's line numbers those of the file.
                    a.o.scriptText = std::string(static_cast<size_t>(s->scriptLine - 1), '\n') + s->script;
                }
                // The command's flags can only switch real time on and the status line off;
                // without them the scenario's own choice stands.
                if (demoRealTime) a.o.realTime = true;
                if (demoNoStatus) a.o.status = false;
                out << "== demo " << s->name << ": " << s->description << "\n";
                if (Run(a.o, out, err, terminal, "qorvote demo " + s->name) != 0) ++failed;
            }
            out << "demo output: " << fs::path(demoOut).string() << "\n";
            return failed ? 2 : 0;
        }

        if (*prefs) {
            fs::path file = fs::path(prefsData) / "preferences.db";
            // Only set may begin without a store. The other commands stop here, so a mistyped
            // folder is reported instead of looking like an empty store.
            if (!*prefsSet && !fs::exists(file)) {
                err << "qorvote prefs: no preferences store in " << prefsData << "\n";
                return 2;
            }
            auto store = engine::PreferencesStore::Open(file);
            if (!store) {
                err << "qorvote prefs: cannot open " << file.string() << "\n";
                return 2;
            }
            using Type = engine::PreferencesStore::Type;
            if (*prefsList) {
                for (const auto& key : store->Keys()) {
                    if (store->TypeOf(key) == Type::Int)
                        out << key << " (int) = " << store->GetInt(key) << "\n";
                    else
                        out << key << " (string) = " << Quoted(store->GetString(key)) << "\n";
                }
                return 0;
            }
            if (*prefsGet) {
                switch (store->TypeOf(prefsKey)) {
                    // A missing key returns 1, apart from the 2 of real failures, so a script can
                    // test whether a key exists; delete does the same.
                    case Type::Missing: err << "qorvote prefs: no key \"" << prefsKey << "\"\n"; return 1;
                    case Type::Int: out << store->GetInt(prefsKey) << "\n"; return 0;
                    case Type::String: out << store->GetString(prefsKey) << "\n"; return 0;
                }
            }
            if (*prefsSet) {
                // An explicit flag wins, then the known keys, then the type already stored. So
                // scene_id is stored as an integer, with --string as text, and a new unknown key
                // as text unless --int is given.
                bool asInt = prefsInt || (!prefsString && (IsIntKey(prefsKey) || store->TypeOf(prefsKey) == Type::Int));
                if (asInt) {
                    size_t used = 0;
                    int n = 0;
                    try {
                        n = std::stoi(prefsValue, &used);
                    } catch (const std::exception&) {
                        used = 0;
                    }
                    // After a failed conversion used is 0, which differs from the length of any
                    // text but the empty one; for that 0 equals 0, hence the second test.
                    if (used != prefsValue.size() || prefsValue.empty()) {
                        err << "qorvote prefs: \"" << prefsKey << "\" holds an integer, \"" << prefsValue
                            << "\" is not one (--string to store text)\n";
                        return 2;
                    }
                    store->SetInt(prefsKey, n);
                } else {
                    store->SetString(prefsKey, prefsValue);
                }
                store->Save();
                return 0;
            }
            if (*prefsDelete) {
                if (!store->HasKey(prefsKey)) {
                    err << "qorvote prefs: no key \"" << prefsKey << "\"\n";
                    return 1;
                }
                store->DeleteKey(prefsKey);
                store->Save();
                return 0;
            }
        }

        if (*devserverCmd) {
            devserver::Options options;
            options.contentDir = serverContent;
            options.dataDir = serverData;
            options.tls = !serverNoTls;
            options.port = port;
            try {
                qorvote::Settings s = qorvote::Settings::Load(
                    serverSettings.empty() ? DefaultSettingsFile().string() : serverSettings);
                // The keys are filled by position, so their order here has to match the fields of
                // the server's key structure.
                options.keys = {s.dataSigningKey, s.voteSigningKey, s.seasonVoteSigningKey};
            } catch (const engine::SettingsError& e) {
                err << "qorvote devserver: settings: " << e.what() << "\n";
                return 2;
            }
            if (!serverQuiet)
                options.log = [&out](const std::string& method, const std::string& path, int status) {
                    // Requests can be logged from several server threads, and the shared lock
                    // keeps their lines from mixing. Each line is flushed at once, so it can be
                    // followed live.
                    static std::mutex m;
                    std::lock_guard lock(m);
                    out << method << " " << path << " " << status << std::endl;
                };
            // Ctrl-C is taken by sigwait below, so the server threads must not see it.
            sigset_t stopSignals;
            sigemptyset(&stopSignals);
            sigaddset(&stopSignals, SIGINT);
            sigaddset(&stopSignals, SIGTERM);
            sigset_t previous;
            // New threads inherit the signal mask of the thread that creates them, so the signals
            // must be blocked before the server starts. With --for nothing is blocked, and Ctrl-C
            // keeps its usual effect of ending the process.
            if (serveFor <= 0) pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
            devserver::DevServer server(options);
            std::string error;
            if (!server.Start(&error)) {
                err << "qorvote devserver: " << error << "\n";
                if (serveFor <= 0) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
                return 2;
            }
            // The address is asked for after the start, because with port 0 the number is not
            // known earlier. The lines below are flushed, as the wait that follows would otherwise
            // hold them back from a reader on a pipe.
            out << "serving " << options.contentDir.string() << " at " << server.BaseUrl() << "\n";
            if (server.Tls()) out << "trust this CA: " << server.CaFile().string() << "\n";
            out << "run the module against it: qorvote run --server " << server.BaseUrl()
                << (server.Tls() ? " --ca " + server.CaFile().string() : std::string()) << "\n"
                << std::flush;
            if (serveFor > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(serveFor));
            } else {
                int sig = 0;
                // A signal that arrived during the start is still pending because it was blocked,
                // so sigwait returns at once instead of losing it. The old mask comes back before
                // the server stops, so a second Ctrl-C is no longer held back by this block.
                sigwait(&stopSignals, &sig);
                pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            }
            auto votes = server.Votes();
            server.Stop();
            out << "stopped; " << votes.size() << " votes received\n";
            return 0;
        }

        if (*pack) {
            devserver::PackOptions options;
            options.packageName = packName;
            options.manifestName = packManifest;
            auto r = devserver::PackFolder(packFolder, packOut, options);
            if (!r.ok()) {
                err << "qorvote pack: " << r.error << "\n";
                return 2;
            }
            out << "packed " << r.entries.size() << " files into " << r.package.string() << " (" << r.hash
                << "), manifest " << r.manifest.string() << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        // The last stop for errors that no command handled itself, such as a filesystem failure,
        // so they end in a message and code 2 rather than leaving through the caller.
        err << "qorvote: " << e.what() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace qorvote::host
