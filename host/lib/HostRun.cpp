/*
 * Carries one run from its options to a filled summary: it checks the options, resolves files and
 * faults, starts or points at a server, prepares the device services and preferences, steps the
 * engine frame by frame and then gathers what happened. The helpers in the unnamed namespace
 * report trouble by throwing RunError, which Execute turns into the result's error text. Log
 * output, device services, current settings and the front camera are process-wide, so Execute
 * changes them in a fixed order and undoes most of them through small local objects. The
 * declaration order of those locals is therefore also the teardown order, in reverse.
 */
#include "host/lib/HostRun.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "devserver/server/DevServer.h"
#include "devserver/server/SampleData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/formats/Ascii.h"
#include "module/common/Settings.h"
#include "engine/time/Clock.h"
#include "host/lib/HostClasses.h"
#include "host/lib/ScreenIO.h"
#include "host/lib/StatusLine.h"
#include "module/common/ContentAddresses.h"
#include "module/common/PrefKeys.h"


namespace prefs = qorvote::prefs;
namespace qorvote::host {

namespace fs = std::filesystem;

// QV_SOURCE_DIR is fixed when the program is built, so this path is good only while that source
// tree is still in place.
fs::path DefaultSettingsFile() { return fs::path(QV_SOURCE_DIR) / "content" / "settings" / "dev.settings"; }
fs::path DefaultContentDir() { return devserver::DefaultContentDir(); }

// Any other text passes through, so a full Android permission name can be given as well as the two
// short ones.
std::string PermissionName(const std::string& name) {
    if (name == "camera") return "android.permission.CAMERA";
    if (name == "storage") return "android.permission.WRITE_EXTERNAL_STORAGE";
    return name;
}

// "none" and an unknown name end differently: nullopt makes WriteHostKeys delete the scene key,
// while an unknown name throws and stops the run.
std::optional<int> FeatureSceneId(const std::string& feature) {
    if (feature == "facepaint") return 0;
    if (feature == "match-vote") return 1;
    if (feature == "season-vote") return 2;  // the common variant's value
    if (feature == "third") return 3;        // the common variant's value
    if (feature == "none") return std::nullopt;
    throw std::invalid_argument("unknown feature \"" + feature +
                                "\" (facepaint, match-vote, season-vote, third, none)");
}

std::string WithOrigin(const std::string& url, const std::string& origin) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return origin;
    auto path = url.find('/', scheme + 3);
    return origin + (path == std::string::npos ? "" : url.substr(path));
}

namespace {

// A run's failure before its first frame.
struct RunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The cast to unsigned char is needed because isspace is undefined for negative char values, which
// bytes above 127 can be. Blank text is used up by the first loop, and substr(0) of an empty
// string is valid.
std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// snprintf never writes past the buffer; a number longer than 31 characters is cut.
std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// "PATH=drop", "PATH=status:404", "PATH=delay:1500", "PATH=truncate".
std::pair<std::string, devserver::Fault> ParseFault(const std::string& faultText) {
    // The last '=' splits the text, so the path may hold one itself: "/a?x=1=drop" gives the path
    // "/a?x=1" and the kind "drop". Empty text has no '=' and is refused before its first
    // character is read.
    auto eq = faultText.rfind('=');
    if (eq == std::string::npos || eq == 0 || faultText[0] != '/')
        throw RunError("bad --fault \"" + faultText + "\": expected /PATH=KIND (drop, status:CODE, delay:MS, truncate)");
    std::string path = faultText.substr(0, eq), kind = faultText.substr(eq + 1), arg;
    // "delay:1500" becomes kind "delay" and arg "1500". Without a colon arg stays empty, which
    // drop and truncate require and which number() refuses for status and delay.
    if (auto colon = kind.find(':'); colon != std::string::npos) {
        arg = kind.substr(colon + 1);
        kind = kind.substr(0, colon);
    }
    devserver::Fault f;
    // Reads arg into out, or ends the run with one message for every kind of bad number.
    auto number = [&](int& out) {
        try {
            size_t used = 0;
            out = std::stoi(arg, &used);
            // stoi stops at the first character that is no digit, so "12x" would pass as 12
            // without the length check. This throw lands in the same catch as stoi's own errors
            // for empty or too large input.
            if (used != arg.size() || out < 0) throw std::invalid_argument(arg);
        } catch (const std::exception&) {
            throw RunError("bad --fault \"" + faultText + "\": \"" + arg + "\" is not a number");
        }
    };
    if (kind == "drop" && arg.empty()) {
        f.kind = devserver::Fault::Kind::Drop;
    } else if (kind == "truncate" && arg.empty()) {
        f.kind = devserver::Fault::Kind::Truncate;
    } else if (kind == "status") {
        f.kind = devserver::Fault::Kind::Status;
        number(f.status);
        if (f.status < 100 || f.status > 599) throw RunError("bad --fault \"" + faultText + "\": status out of range");
    } else if (kind == "delay") {
        int ms = 0;
        number(ms);
        f.kind = devserver::Fault::Kind::Delay;
        f.delay = std::chrono::milliseconds(ms);
    } else {
        throw RunError("bad --fault \"" + faultText + "\": unknown kind \"" + kind +
                       "\" (drop, status:CODE, delay:MS, truncate)");
    }
    return {path, f};
}

// A folder that is removed when the run ends.
struct TempDir {
    // Set only once the folder exists. If the constructor throws, the destructor does not run, so
    // there is nothing to remove.
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qorvote-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and the
        // pattern holds the real name afterwards.
        if (!::mkdtemp(pattern.data())) throw RunError("cannot make a temporary folder");
        path = pattern;
    }
    ~TempDir() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Lists the regular files at any depth. Execute calls this before and after the frames and reports
// the difference. An error during the walk ends it, and the files found so far are returned.
std::set<fs::path> GalleryFiles(const fs::path& gallery) {
    std::set<fs::path> files;
    std::error_code ec;
    if (!fs::exists(gallery, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(gallery, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (it->is_directory() && it->path().filename() == ".shared") {
            // Without this call the iterator would go down into the skipped folder on its next
            // step, and its files would count as gallery pictures.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.insert(it->path());
    }
    return files;
}

// The module's log: every line into <out>/module.log with its time, the counts and the last line.
class LogFile {
public:
    // Keeps a reference to the time, so the caller's atomic must outlive this object. The sink is
    // added last: if the file cannot be opened, no sink is left behind that points at a dead
    // object.
    LogFile(const fs::path& file, const std::atomic<double>& time) : out_(file), time_(time) {
        if (!out_) throw RunError("cannot write " + file.string());
        sink_ = engine::AddLogSink([this](const engine::LogLine& line) { Write(line); });
    }
    // The sink captures this object, so it is removed before the stream and the mutex are
    // destroyed.
    ~LogFile() { engine::RemoveLogSink(sink_); }

    struct Counts {
        int lines = 0, warnings = 0, errors = 0;
        std::string last;
    };
    // Returns a copy taken under the lock, so the numbers and the last line belong together even
    // while another thread logs.
    Counts counts() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }

private:
    void Write(const engine::LogLine& line) {
        // Held over both the file write and the counting, so lines from different threads do not
        // mix and the counts match the file. A warning "x" at 1.5 seconds is written as "[1.500]
        // warning: x".
        std::lock_guard lock(mutex_);
        const char* level = line.level == engine::LogLevel::Error     ? "error: "
                            : line.level == engine::LogLevel::Warning ? "warning: "
                                                                      : "";
        out_ << "[" << Fixed(time_.load(), 3) << "] " << level << line.text << "\n";
        // Flushed line by line, so the log up to that point survives if the process dies in the
        // middle of a run.
        out_.flush();
        ++counts_.lines;
        if (line.level == engine::LogLevel::Warning) ++counts_.warnings;
        if (line.level == engine::LogLevel::Error) ++counts_.errors;
        counts_.last = std::string(level) + line.text;
    }

    std::ofstream out_;
    // Written by the frame loop and read by whichever thread logs, hence atomic.
    const std::atomic<double>& time_;
    mutable std::mutex mutex_;
    Counts counts_;
    int sink_ = 0;
};

// Ties the switch to a scope, so output to stderr comes back even when the run ends by an
// exception. It is turned on at the end whatever it was before.
struct StderrOff {
    StderrOff() { engine::SetLogToStderr(false); }
    ~StderrOff() { engine::SetLogToStderr(true); }
};

// Declared before the device is set up, so the services are reset on every way out of the scope,
// including a throw in a later step.
struct DeviceReset {
    ~DeviceReset() { engine::Device::Reset(); }
};

// Compares the team with both name and code, ignoring ASCII case, and the first match wins. The
// clubs come from the local content folder, so a team needs that folder even when an external
// server is used.
std::string ClubCodeOfTeam(const fs::path& contentDir, const std::string& team) {
    devserver::SampleData data;
    std::string error;
    if (!devserver::SampleData::Load(contentDir / "data", data, error))
        throw RunError("--team needs the sample clubs: " + error);
    for (const auto& c : data.clubs.clubs)
        if (engine::AsciiLower(c.name) == engine::AsciiLower(team) || engine::AsciiLower(c.code) == engine::AsciiLower(team)) return c.code;
    std::string known;
    for (const auto& c : data.clubs.clubs) known += (known.empty() ? "" : ", ") + c.name;
    throw RunError("unknown team \"" + team + "\" (" + known + ")");
}

// The order decides who wins: the named options first, then the deletions, then the free keys, so
// a key that is both deleted and set ends up set. Options that are not given leave their keys
// alone, which matters when an earlier data folder is kept.
void WriteHostKeys(const RunOptions& o, const std::optional<std::string>& club) {
    auto& p = engine::Device::Preferences();
    std::optional<int> sceneId;
    bool deleteScene = false;
    if (o.feature) {
        try {
            sceneId = FeatureSceneId(*o.feature);
        } catch (const std::invalid_argument& e) {
            throw RunError(e.what());
        }
        deleteScene = !sceneId;
    }
    // An explicit scene id beats the feature: feature "none" with scene id 2 stores 2 and deletes
    // nothing.
    if (o.sceneId) sceneId = o.sceneId, deleteScene = false;
    if (sceneId) p.SetInt(prefs::SceneId.name, *sceneId);
    if (deleteScene) p.DeleteKey(prefs::SceneId.name);
    if (o.fromUnity) p.SetInt(prefs::FromUnity.name, 1);
    if (o.locale) p.SetString(prefs::FeatureLocale.name, *o.locale);
    // The preference holds the whole content address built from the club code, not the code
    // itself.
    if (club) p.SetString(prefs::FacepaintUrl.name, qorvote::ContentAddresses::FacepaintContentUrl(*club));
    if (o.gameMode) p.SetInt(prefs::GameMode.name, *o.gameMode);
    if (o.currentGame) p.SetString(prefs::CurrentGame.name, *o.currentGame);
    if (o.username) p.SetString(prefs::Username.name, *o.username);
    if (o.email) p.SetString(prefs::Email.name, *o.email);
    if (o.accountId) p.SetString(prefs::OrbiId.name, *o.accountId);
    for (const auto& key : o.deleteKeys) p.DeleteKey(key);
    for (const auto& [key, value] : o.setStrings) p.SetString(key, value);
    for (const auto& [key, value] : o.setInts) p.SetInt(key, value);
    p.Save();
}

std::string ArgsText(const engine::JavaArgs& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : ", ") + ValueText(a);
    return s;
}

// A vote with a refused signature is still listed, only marked.
std::string VoteLine(const devserver::StoredVote& v) {
    return v.kind + " vote: target \"" + v.target + "\", response \"" + v.input + "\"" +
           (v.valid ? "" : " (signature refused)");
}

// Merges the single times with the repeated ones into one ascending list, which the frame loop
// walks with a single index.
std::vector<double> ScreenshotTimes(const RunOptions& o) {
    std::vector<double> t = o.screenshotAt;
    // The check also keeps an interval of 0 from looping forever. Each time is a product, not a
    // running sum, so errors do not pile up. The small slack keeps the last shot: 3 * 0.1 is
    // slightly more than 0.3 in a double and would otherwise be lost in a run of 0.3 seconds.
    if (o.screenshotEvery > 0)
        for (int i = 1; i * o.screenshotEvery <= o.seconds + 1e-9; ++i) t.push_back(i * o.screenshotEvery);
    std::sort(t.begin(), t.end());
    // unique compares neighbours only, so the list must be sorted first. A single time of 0.5 and
    // an interval of 0.5 give one shot at 0.5.
    t.erase(std::unique(t.begin(), t.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
            t.end());
    return t;
}

void Check(const RunOptions& o) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(o.seconds > 0)) throw RunError("--seconds must be more than 0");
    // The rate is a divisor later: 1 gives steps of one second, 1000 steps of one millisecond.
    if (o.fps < 1 || o.fps > 1000) throw RunError("--fps must be between 1 and 1000");
    if (o.screenWidth < 16 || o.screenHeight < 16 || o.screenWidth > 8192 || o.screenHeight > 8192)
        throw RunError("--screen must be between 16x16 and 8192x8192");
    for (double t : o.screenshotAt)
        if (t < 0) throw RunError("--screenshot-at times must not be negative");
    if (o.screenshotEvery < 0) throw RunError("--screenshot-every must not be negative");
    if (o.onRequest != "keep" && o.onRequest != "grant" && o.onRequest != "deny")
        throw RunError("--on-request must be grant, deny or keep");
}

}  // namespace

HostRun::HostRun(RunOptions options, BuildCatalog catalog)
    : options_(std::move(options)), catalog_(std::move(catalog)) {}

// The summary fills up as the run goes on, so a failed run can return a partly filled one; look at
// ok first. RunError texts are passed on as they are, other exceptions get a prefix.
RunResult HostRun::Execute(StatusLine* status) {
    RunResult result;
    const RunOptions& o = options_;
    RunSummary& sum = result.summary;
    try {
        Check(o);
        const Build* build = catalog_.Find(o.build);
        if (!build) {
            std::string names;
            for (const auto& n : catalog_.Names()) names += (names.empty() ? "" : ", ") + n;
            throw RunError("unknown build \"" + o.build + "\" (" + names + ")");
        }
        sum.build = build->name;

        // Settings: never shown, so an error names the setting only (SettingsError does).
        fs::path settingsFile = o.settingsFile.value_or(DefaultSettingsFile());
        qorvote::Settings settings;
        try {
            settings = qorvote::Settings::Load(settingsFile.string());
        } catch (const engine::SettingsError& e) {
            throw RunError(std::string("settings: ") + e.what());
        }

        // The script is read before anything starts, so that a bad one runs nothing.
        std::string scriptText = o.scriptText;
        fs::path scriptName = "inline script";
        if (o.scriptFile) {
            // A relative path counts from scriptBase if there is one, otherwise from the working
            // folder; an absolute path is used unchanged. The camera file follows the same rule.
            fs::path file = o.scriptFile->is_relative() && !o.scriptBase.empty() ? o.scriptBase / *o.scriptFile
                                                                                 : *o.scriptFile;
            std::ifstream in(file, std::ios::binary);
            if (!in) throw RunError("cannot read the script " + file.string());
            std::stringstream ss;
            ss << in.rdbuf();
            scriptText = ss.str();
            scriptName = file;
        }
        std::optional<engine::InputScript> script;
        // Blank text means no script rather than an error, and the script then stays empty for the
        // later steps.
        if (!Trim(scriptText).empty()) {
            std::string error;
            script = engine::InputScript::Parse(scriptText, &error);
            if (!script) throw RunError("script " + scriptName.string() + ": " + error);
        }

        std::optional<fs::path> cameraFile;
        if (o.cameraFile) {
            cameraFile = o.cameraFile->is_relative() && !o.scriptBase.empty() ? o.scriptBase / *o.cameraFile
                                                                             : *o.cameraFile;
            if (!fs::is_regular_file(*cameraFile)) throw RunError("cannot read the camera " + cameraFile->string());
        }

        // Faults are checked before the server starts, so a bad one starts nothing.
        std::vector<std::pair<std::string, devserver::Fault>> faults;
        for (const auto& f : o.faults) faults.push_back(ParseFault(f));

        fs::path contentDir = o.contentDir.value_or(DefaultContentDir());
        std::optional<std::string> club = o.club;
        // A team replaces a club code given next to it.
        if (o.team) club = ClubCodeOfTeam(contentDir, *o.team);

        // Output and data folders.
        std::error_code ec;
        fs::create_directories(o.outDir, ec);
        if (ec) throw RunError("cannot make the output folder " + o.outDir.string() + ": " + ec.message());
        result.outDir = o.outDir;
        // Clears what an earlier run left in the same folder, so its results cannot be taken for
        // this run's. Nothing being there is no error.
        fs::remove_all(o.outDir / "screenshots", ec);
        fs::remove(o.outDir / "summary.txt", ec);
        fs::path dataDir = o.dataDir.value_or(o.outDir / "data");
        sum.dataKept = o.dataDir.has_value();
        // Only the default folder is emptied. A folder named by the caller keeps its contents, so
        // preferences can carry over from run to run.
        if (!sum.dataKept) fs::remove_all(dataDir, ec);
        fs::create_directories(dataDir, ec);
        if (ec) throw RunError("cannot make the data folder " + dataDir.string() + ": " + ec.message());
        sum.dataDir = dataDir;

        // The server.
        TempDir temp;
        // Declared after the temporary folder, so the server is destroyed before the folder that
        // holds its data is removed.
        std::unique_ptr<devserver::DevServer> server;
        if (o.serverUrl) {
            const std::string& url = *o.serverUrl;
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                throw RunError("--server must be an http:// or https:// address");
            std::string origin = WithOrigin(url, "");
            origin = url.substr(0, url.size() - origin.size());
            if (!o.faults.empty()) throw RunError("--fault needs the embedded server (no --server)");
            for (auto* host : {&settings.staticContentHost, &settings.regionalContentHost, &settings.gameServer,
                               &settings.seasonGameServer, &settings.logoHost})
                *host = origin;
            // This setting is a full address, so only its origin is swapped; the five above are
            // replaced whole.
            settings.seasonVoteScoreEndpoint = WithOrigin(settings.seasonVoteScoreEndpoint, origin);
            if (o.caFile) settings.extraCaBundle = o.caFile->string();
            sum.server = "external server";
        } else {
            if (!fs::is_directory(contentDir / "data"))
                throw RunError("no sample content in " + contentDir.string() +
                               " (build the content first, or give --content)");
            devserver::Options so;
            so.contentDir = contentDir;
            // The server's own data lives in the temporary folder, so no votes or consents pass
            // from one run to the next.
            so.dataDir = temp.path / "server";
            so.tls = o.tls;
            so.port = 0;
            // Taken from the same settings the module runs with, so both sides work with the same
            // signing keys.
            so.keys = {settings.dataSigningKey, settings.voteSigningKey, settings.seasonVoteSigningKey};
            server = std::make_unique<devserver::DevServer>(so);
            std::string error;
            if (!server->Start(&error)) throw RunError("the development server did not start: " + error);
            for (const auto& [path, fault] : faults) server->SetFault(path, fault);
            // Port 0 asks for a free port, so the address can be read only after Start.
            std::string origin = server->BaseUrl();
            for (auto* host : {&settings.staticContentHost, &settings.regionalContentHost, &settings.gameServer,
                               &settings.seasonGameServer, &settings.logoHost})
                *host = origin;
            settings.seasonVoteScoreEndpoint = WithOrigin(settings.seasonVoteScoreEndpoint, origin);
            if (o.tls) settings.extraCaBundle = server->CaFile().string();
            sum.server = std::string("embedded development server (") + (o.tls ? "HTTPS" : "HTTP") +
                         " on loopback)";
            sum.serverKnown = true;
        }
        // Has to follow the address changes above and come before the engine starts, or the module
        // would work with the addresses from the file.
        qorvote::Settings::SetCurrent(settings);

        // The log, the device and the engine (the engine goes first when this scope ends).
        std::atomic<double> logTime{0};
        StderrOff stderrOff;
        sum.logFile = o.outDir / "module.log";
        LogFile log(sum.logFile, logTime);
        DeviceReset deviceReset;
        engine::DeviceSetup setup;
        settings.ApplyTo(setup);
        // Set after ApplyTo, so the run's folder has the last word.
        setup.dataFolder = dataDir;
        engine::Device::Setup(setup);

        HostClasses host(settings);
        // Comes before the two class names are read below, so names given as free string keys are
        // served as well.
        WriteHostKeys(o, club);
        auto& prefs = engine::Device::Preferences();
        host.AlsoServe(prefs.GetString("unity_analytics_package"), prefs.GetString("unity_dispatcher_activity"));
        host.Register(engine::Device::Bridge());
        auto& permissions = engine::Device::Permissions();
        for (const auto& g : o.grant) permissions.Set(PermissionName(g), engine::PermissionState::Granted);
        for (const auto& d : o.deny) permissions.Set(PermissionName(d), engine::PermissionState::Denied);
        if (o.onRequest != "keep")
            for (const char* name : {"android.permission.CAMERA", "android.permission.WRITE_EXTERNAL_STORAGE"})
                permissions.SetAnswerOnRequest(name, o.onRequest == "grant" ? engine::PermissionState::Granted
                                                                            : engine::PermissionState::Denied);
        fs::path gallery = engine::Device::Share().GalleryFolder();
        // Taken before the engine exists, because a kept data folder may already hold pictures
        // from earlier runs.
        auto galleryBefore = GalleryFiles(gallery);

        engine::Engine engine;
        engine::Device::Install(engine);
        engine.SetScreenSize(o.screenWidth, o.screenHeight);
        engine.SetScenes(build->scenes());
        // Added before StartScene, so the opening scene can be recorded too.
        engine.SceneLoaded.Add([&](int index) {
            sum.scenes.push_back({engine.time(), index, engine.activeSceneName()});
        });
        // Declared before the camera is set, so the process-wide front camera is cleared even if a
        // later step throws.
        struct FrontCamera {
            ~FrontCamera() { engine::CameraSource::SetFront(nullptr); }
        } frontCamera;
        if (cameraFile) {
            std::string error;
            auto camera = engine::CameraSource::Load(*cameraFile, &error);
            if (!camera) throw RunError("camera " + cameraFile->string() + ": " + error);
            engine::CameraSource::SetFront(camera);
        }
        auto screen = std::make_unique<ScreenIO>(engine);
        // The script's times count from the host's start, the first frame being at 0.
        if (script) screen->Play(*script, 0);

        std::unique_ptr<engine::Clock> clock;
        if (o.realTime)
            clock = std::make_unique<engine::RealClock>();
        else
            clock = std::make_unique<engine::VirtualClock>();
        engine::FrameRunner runner(engine, *clock, 1.0 / o.fps);
        sum.realTime = o.realTime;

        auto shotTimes = ScreenshotTimes(o);
        size_t nextShot = 0;
        fs::path shotDir = o.outDir / "screenshots";
        // The number comes from the shots saved so far, so a failed one uses none up. The name
        // carries the time asked for, not the frame's: a second shot for 1.5 is
        // "shot-02-at-1.50s.png". A failure becomes a warning in the log and the run goes on.
        auto takeShot = [&](double t) {
            fs::create_directories(shotDir, ec);
            char name[64];
            std::snprintf(name, sizeof name, "shot-%02zu-at-%.2fs.png", sum.screenshots.size() + 1, t);
            fs::path file = shotDir / name;
            std::string error;
            if (screen->SavePng(file, &error)) {
                sum.screenshots.push_back(file);
            } else {
                engine::LogWarning("screenshot " + file.string() + " failed: " + error);
            }
        };

        size_t callsSeen = 0;
        // The bridge hands back its whole list, and callsSeen marks how much of it is already in
        // the summary. Each call gets the engine time at which it is collected, so this runs after
        // every frame.
        auto collectCalls = [&] {
            auto calls = engine::Device::Bridge().Calls();
            for (; callsSeen < calls.size(); ++callsSeen) {
                const auto& c = calls[callsSeen];
                sum.hostCalls.push_back({engine.time(), host.Role(c.className), c.member, ArgsText(c.args), c.ok});
            }
        };

        engine.StartScene(0);
        collectCalls();
        // Frame times are built from steps of 1/fps and may land a hair below the wanted end; the
        // slack avoids an extra frame then.
        const double end = o.seconds - 1e-9;
        auto statusText = [&] {
            std::string scene = engine.activeSceneIndex() < 0
                                    ? "no scene"
                                    : "scene " + std::to_string(engine.activeSceneIndex()) + " " +
                                          engine.activeSceneName();
            return Fixed(engine.time(), 2) + "s  " + scene + "  | log: " + log.counts().last;
        };
        while (engine.time() < end) {
            if (!o.realTime) {
                // Virtual time stands still while downloads are on the wire, so a run does not
                // depend on how fast this machine is; workers get a moment to post back.
                if (engine::Device::Http().InFlight() > 0) engine::Device::Http().Drain();
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            runner.Frame();
            // Updated after the frame, so lines logged during a frame carry the time of the one
            // before, and lines before the first frame carry 0.000.
            logTime = engine.time();
            collectCalls();
            // Keeps a reason the host classes recorded during this frame, since only the first one
            // counts.
            if (engine.quitRequested()) host.SetApplicationQuit();
            // A loop, because one frame can pass several times: at 10 frames per second, shots for
            // 0.51 and 0.55 are both taken after the frame at 0.6.
            while (nextShot < shotTimes.size() && engine.time() + 1e-9 >= shotTimes[nextShot])
                takeShot(shotTimes[nextShot++]);
            if (status) status->Update(statusText());
            // Checked last, so the frame in which the module leaves still gets its calls and
            // screenshots. Without stopOnExit the run goes on to its full time, and the summary
            // still names the exit.
            if (o.stopOnExit && host.exit() != HostExit::None) break;
        }
        if (status) status->Clear();
        if (o.screenshotAtEnd) takeShot(engine.time());

        sum.seconds = engine.time();
        sum.frames = engine.frameCount();
        sum.ending = host.exit() != HostExit::None ? ExitText(host.exit()) : "the time was up";
        for (const auto& i : host.startedIntents()) sum.intents.push_back({i.action, i.args});
        // Files are compared by path, so a picture rewritten under an old name does not count as
        // new.
        for (const auto& f : GalleryFiles(gallery))
            if (!galleryBefore.count(f)) sum.gallery.push_back(f);
        for (const auto& s : engine::Device::Share().SharedItems()) sum.shared.emplace_back(s.file, s.message);
        sum.browserOpened = engine::Device::Browser().Opened();
        if (script) sum.scriptEvents = screen->Played(engine.time());
        // An external server cannot be asked, so requests, votes and consents stay empty then.
        if (server) {
            sum.requests = server->RequestCounts();
            for (const auto& v : server->Votes()) sum.votes.push_back(VoteLine(v));
            for (const auto& c : server->Consents())
                sum.consents.push_back("consent " + std::string(c.state ? "yes" : "no"));
        }
        // Done while the device services are still up, as they are reset when this scope ends.
        prefs.Save();
        // Read near the end, so warnings from failed screenshots are counted.
        auto counts = log.counts();
        sum.logLines = counts.lines;
        sum.logWarnings = counts.warnings;
        sum.logErrors = counts.errors;
        sum.lastLogLine = counts.last;
        // Set last, so any exception before this point leaves the run marked as failed.
        result.ok = true;
    } catch (const RunError& e) {
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = std::string("the run failed: ") + e.what();
    }
    // By now the locals of the try block are gone, so the log is closed and the device reset. A
    // failed run writes no summary.
    if (result.ok) {
        std::ofstream(result.outDir / "summary.txt") << result.summary.Text();
    }
    return result;
}

}  // namespace qorvote::host
