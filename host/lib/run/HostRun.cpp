/*
 * Carries out one run of the module, from options to summary: it reads the inputs, prepares the
 * folders, starts the server, sets up the shared device, steps the engine frame by frame and
 * records the result. HostRun::Execute fixes that order, since later stages use what earlier ones
 * set up. FrameLoop fills the RunSummary while frames pass, and RecordEnd completes it once they
 * are over. The device, the front camera and the log's stderr switch are shared by the whole
 * process, so small guard objects put them back when Execute ends, by failure too.
 */
#include "host/lib/run/HostRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/ScreenSafeArea.h"
#include "engine/device/camera/CameraSource.h"
#include "engine/core/Clock.h"
#include "engine/device/camera/CaptureCamera.h"
#include "engine/render/face/FaceDetector.h"
#include "host/lib/DesktopWindow.h"
#include "host/lib/HostClasses.h"
#include "host/lib/LayoutCheck.h"
#include "host/lib/ScreenIO.h"
#include "host/lib/StatusLine.h"
#include "host/lib/run/HostKeys.h"
#include "host/lib/run/RunInputs.h"
#include "host/lib/run/RunLog.h"
#include "host/lib/run/RunServer.h"
#include "module/common/PrefKeys.h"

namespace qorvote::host {

namespace fs = std::filesystem;
using engine::Fail;

namespace {

// The output folder (last run's screenshots and summary gone) and the data folder.
engine::Status PrepareFolders(const RunOptions& o, RunSummary& sum) {
    std::error_code ec;
    fs::create_directories(o.outDir, ec);
    if (ec) return Fail("cannot make the output folder " + o.outDir.string() + ": " + ec.message());
    // Screenshot names hold a number and a time, so pictures of an earlier run would not reliably
    // be overwritten and would stay among the new ones.
    fs::remove_all(o.outDir / "screenshots", ec);
    fs::remove(o.outDir / "summary.txt", ec);
    sum.dataDir = o.dataDir.value_or(o.outDir / "data");
    sum.dataKept = o.dataDir.has_value();
    // Only the run's default data folder is emptied; one given in the options keeps its
    // preferences and files from run to run.
    if (!sum.dataKept) fs::remove_all(sum.dataDir, ec);
    fs::create_directories(sum.dataDir, ec);
    if (ec) return Fail("cannot make the data folder " + sum.dataDir.string() + ": " + ec.message());
    if (o.deviceId) {
        // Where a run must draw the same pictures every time (the golden screenshots).
        std::ofstream id(sum.dataDir / "device_id", std::ios::trunc);
        id << *o.deviceId;
        if (!id) return Fail("cannot write the device id in " + sum.dataDir.string());
    }
    return engine::Ok();
}

// A snapshot of the files in the gallery, empty when the folder does not exist. RecordEnd compares
// a later snapshot with the one taken before the frames, so a file rewritten under its old name
// does not count as new.
std::set<fs::path> GalleryFiles(const fs::path& gallery) {
    std::set<fs::path> files;
    std::error_code ec;
    if (!fs::exists(gallery, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(gallery, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (it->is_directory() && it->path().filename() == ".shared") {
            // The continue alone would skip just the folder's own entry; this keeps the walk from
            // going inside it.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.insert(it->path());
    }
    return files;
}

std::vector<double> ScreenshotTimes(const RunOptions& o) {
    std::vector<double> t = o.screenshotAt;
    // Every 0.5 s in a run of 2 s adds 0.5, 1, 1.5 and 2; the small margin keeps the last one when
    // the product is rounded slightly up.
    if (o.screenshotEvery > 0)
        for (int i = 1; i * o.screenshotEvery <= o.seconds + 1e-9; ++i) t.push_back(i * o.screenshotEvery);
    std::sort(t.begin(), t.end());
    // unique compares neighbours only, so the sort must come first. The tolerance merges times
    // that differ by rounding: 3 * 0.1 is 0.30000000000000004, not the 0.3 a user types.
    t.erase(std::unique(t.begin(), t.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }), t.end());
    return t;
}

std::string ArgsText(const engine::JavaArgs& args) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : ", ") + ValueText(a);
    return s;
}

// The server stores only votes whose signature it checked, so each line names the key; "valid"
// is the user's consent to appear on shared leaderboards.
std::string VoteLine(const devserver::StoredVote& v) {
    return v.kind + " vote: target \"" + v.target + "\", response \"" + v.input + "\", signed with the " +
           (v.kind == "season" ? "season-vote" : "match-vote") + " key" + (v.valid ? ", shared" : "");
}

// Keeps the engine's log off stderr while it lives. The destructor turns it on whatever the
// setting was before.
struct StderrOff {
    StderrOff() { engine::SetLogToStderr(false); }
    ~StderrOff() { engine::SetLogToStderr(true); }
};
struct DeviceReset {
    ~DeviceReset() { engine::Device::Reset(); }
};
// Clears the process-wide front camera, so a later run in the same process does not find this
// run's source.
struct FrontCameraReset {
    ~FrontCameraReset() { engine::CameraSource::SetFront(nullptr); }
};

// A description file (.txt) gives its pictures with their faces; anything else is a real camera.
engine::Result<std::shared_ptr<engine::CameraSource>> OpenCamera(const fs::path& camera) {
    auto source = camera.extension() == ".txt" ? engine::CameraSource::Load(camera)
                                               : engine::CaptureCamera::Open(camera.string());
    if (!source.ok()) return Fail("camera " + camera.string() + ": " + source.error());
    return source;
}

// The frames of a run, with what it watches on the way: host calls, screenshots, the status line.
class FrameLoop {
public:
    // Keeps references, so what is passed in must outlive the loop; window is null for a run
    // without one.
    FrameLoop(const RunOptions& o, engine::Engine& engine, ScreenIO& screen, HostClasses& host, const RunLog& log,
              std::atomic<double>& logTime, RunSummary& sum, DesktopWindow* window)
        : o_(o), engine_(engine), screen_(screen), host_(host), log_(log), logTime_(logTime), sum_(sum),
          window_(window), shotTimes_(ScreenshotTimes(o)) {}

    bool windowClosed() const { return windowClosed_; }

    // One turn polls the window, settles background work, runs a frame and then collects what the
    // frame caused. Calls and shots are looked at after the frame, so they carry the time the
    // engine has reached.
    void Run(StatusLine* status) {
        std::unique_ptr<engine::Clock> clock;
        // A window forces real time even when the option is off; Execute sets the summary's
        // realTime by the same rule.
        const bool realTime = o_.realTime || window_;
        if (realTime)
            clock = std::make_unique<engine::RealClock>();
        else
            clock = std::make_unique<engine::VirtualClock>();
        engine::FrameRunner runner(engine_, *clock, 1.0 / o_.fps);

        engine_.StartScene(0);
        // Calls made while scene 0 starts are collected here, so they carry the start time and not
        // that of the first frame.
        CollectCalls();
        // The margin absorbs rounding in summed steps: ten steps of 0.1 add up to
        // 0.9999999999999999, which would otherwise count as short of 1 second and cost an extra
        // frame.
        const double end = o_.seconds - 1e-9;
        while (engine_.time() < end) {
            if (window_ && !window_->Poll(screen_.input())) {
                windowClosed_ = true;
                break;
            }
            if (!realTime) {
                // Virtual time stands still while downloads are on the wire and workers (posts,
                // decodes, file writes) are busy, so a run does not depend on how fast or loaded
                // this machine is: their answers reach the frame that follows them.
                if (engine::Device::Http().InFlight() > 0) engine::Device::Http().Drain();
                // Comes after the drain, so that work which a drained answer hands to the workers
                // is waited for as well.
                if (engine::Workers::Running() > 0) engine::Workers::WaitAll();
            }
            const double before = engine_.time();
            runner.Frame();
            CountFrame(runner.lastStepSeconds(), engine_.time() - before);
            if (window_) window_->Show(screen_.renderer());
            logTime_ = engine_.time();
            CollectCalls();
            // Passed on before the stopOnExit test below, which looks only at the host's exit
            // state.
            if (engine_.quitRequested()) host_.SetApplicationQuit();
            // One frame can pass several times, and each gets its own shot: with 0.5 and 0.6 asked
            // for and a frame ending at 0.7, both show that frame, but each is named after the
            // time asked for.
            while (nextShot_ < shotTimes_.size() && engine_.time() + 1e-9 >= shotTimes_[nextShot_])
                TakeShot(shotTimes_[nextShot_++]);
            if (status) status->Update(StatusText());
            if (o_.stopOnExit && host_.exit() != HostExit::None) break;
        }
        if (status) status->Clear();
        if (o_.screenshotAtEnd) TakeShot(engine_.time());
        for (auto& f : frames_) {
            sum_.frameTimes.push_back({f.buildIndex, f.name, f.clockSeconds, f.steps.Summary()});
        }
    }

private:
    // The frames counted for one scene: clockSeconds is how far the engine's clock moved during
    // them, steps holds the step times the runner reported.
    struct SceneSteps {
        int buildIndex;
        std::string name;
        double clockSeconds = 0;
        engine::FrameTimes steps;
    };

    // Called after the frame, so a frame counts for the scene active at its end. Entries stay in
    // order of first appearance, and coming back to a scene adds to its earlier entry.
    void CountFrame(double stepSeconds, double clockSeconds) {
        const int index = engine_.activeSceneIndex();
        const std::string name = index < 0 ? "" : engine_.activeSceneName();
        auto it = std::find_if(frames_.begin(), frames_.end(),
                               [&](const SceneSteps& f) { return f.buildIndex == index && f.name == name; });
        if (it == frames_.end()) it = frames_.insert(frames_.end(), SceneSteps{index, name, 0, {}});
        it->steps.Add(stepSeconds);
        it->clockSeconds += clockSeconds;
    }

    void TakeShot(double t) {
        // With the layout check on, each shot becomes a check and no picture is written.
        if (o_.layoutCheck) return CheckScreen(t);
        fs::path dir = o_.outDir / "screenshots";
        std::error_code ec;
        fs::create_directories(dir, ec);
        char name[64];
        // The number follows from the shots accepted so far: with two in the list, a shot at 1.5
        // is named shot-03-at-1.50s.png. A refused save adds nothing, so its number is used again.
        std::snprintf(name, sizeof name, "shot-%02zu-at-%.2fs.png", sum_.screenshots.size() + 1, t);
        fs::path file = dir / name;
        if (auto saved = screen_.SavePngLater(file); saved.ok())
            sum_.screenshots.push_back(file);
        else
            engine::LogWarning("screenshot " + file.string() + " failed: " + saved.error());
    }

    void CheckScreen(double t) {
        for (const auto& f : CheckLayout(engine_)) {
            const std::string text = f.Text();
            // The key is the text without the time, so a finding that stays on screen through many
            // checks is listed once, with the time it was first seen.
            if (!seenFindings_.insert(text).second) continue;
            sum_.layoutFindings.push_back(Fixed(t, 2) + "s " + text);
        }
    }

public:
    // The host calls and analytics intents since the last look, at the engine's time. The
    // analytics plumbing (its two classes and the activity it reads) shows as the intents only.
    void CollectCalls() {
        for (auto& c : engine::Device::Bridge().CallsSince(callsSeen_)) {
            // Counts the calls left out of the summary too, since the counter is the position from
            // which the next look goes on.
            ++callsSeen_;
            std::string role = host_.Role(c.className);
            const bool analytics = role == "analytics service" || role == "analytics activity" ||
                                   (role == "player" && c.member == "currentActivity");
            // An analytics call that failed is listed all the same.
            if (!analytics || !c.ok)
                sum_.hostCalls.push_back({engine_.time(), std::move(role), std::move(c.member), ArgsText(c.args), c.ok});
        }
        const auto& intents = host_.startedIntents();
        for (; intentsSeen_ < intents.size(); ++intentsSeen_)
            sum_.intents.push_back({engine_.time(), intents[intentsSeen_].action, intents[intentsSeen_].args});
    }

private:

    std::string StatusText() const {
        std::string scene = engine_.activeSceneIndex() < 0 ? "no scene"
                                                           : "scene " + std::to_string(engine_.activeSceneIndex()) +
                                                                 " " + engine_.activeSceneName();
        return Fixed(engine_.time(), 2) + "s  " + scene + "  | log: " + log_.counts().last;
    }

    const RunOptions& o_;
    engine::Engine& engine_;
    ScreenIO& screen_;
    HostClasses& host_;
    const RunLog& log_;
    // Shared with Execute, which also gives it to the log; Run moves it on after each frame.
    std::atomic<double>& logTime_;
    RunSummary& sum_;
    DesktopWindow* window_;
    bool windowClosed_ = false;
    std::vector<double> shotTimes_;
    // The first entry of shotTimes_ not yet taken; a single cursor is enough because the times are
    // sorted.
    size_t nextShot_ = 0;
    std::vector<SceneSteps> frames_;
    size_t callsSeen_ = 0;
    size_t intentsSeen_ = 0;
    std::set<std::string> seenFindings_;
};

// What the run did, read once its frames are over.
void RecordEnd(const engine::Engine& engine, const HostClasses& host, const ScreenIO& screen, bool scripted,
               bool windowClosed, const std::set<fs::path>& galleryBefore, const RunServer& server,
               const RunLog& log, RunSummary& sum) {
    sum.seconds = engine.time();
    sum.frames = engine.frameCount();
    const auto& drawn = screen.renderer().damageStats();
    sum.drawnWhole = drawn.whole;
    sum.drawnInPart = drawn.partial;
    sum.drawnUnchanged = drawn.unchanged;
    // The module's own exit outranks a closed window, and both outrank the time, when more than
    // one applies.
    sum.ending = host.exit() != HostExit::None ? ExitText(host.exit())
                 : windowClosed                ? "the window was closed"
                                               : "the time was up";
    for (const auto& f : GalleryFiles(engine::Device::Share().GalleryFolder()))
        if (!galleryBefore.count(f)) sum.gallery.push_back(f);
    for (const auto& s : engine::Device::Share().SharedItems()) sum.shared.emplace_back(s.file, s.message);
    sum.browserOpened = engine::Device::Browser().Opened();
    if (scripted) sum.scriptEvents = screen.Played(engine.time());
    // Screenshots are written by workers (waited for before this): only those on the disk count.
    std::erase_if(sum.screenshots, [](const fs::path& p) {
        std::error_code ec;
        return !fs::exists(p, ec);
    });
    // Null when the run uses another server: requests, votes and consents then stay empty, and the
    // summary's serverKnown is false.
    if (auto* embedded = server.embedded()) {
        sum.requests = embedded->RequestCounts();
        for (const auto& v : embedded->Votes()) sum.votes.push_back(VoteLine(v));
        for (const auto& c : embedded->Consents()) sum.consents.push_back("consent " + std::string(c.state ? "yes" : "no"));
    }
    auto counts = log.counts();
    sum.logLines = counts.lines;
    sum.logWarnings = counts.warnings;
    sum.logErrors = counts.errors;
    sum.lastLogLine = counts.last;
}

// The device's votes from before the run, stored in the embedded server under the device's id.
engine::Result<bool> AddEarlierVotes(const RunOptions& o, const RunServer& server) {
    // Returns before the server is looked at, so a run without earlier votes may use another
    // server.
    if (o.earlierVotes.empty()) return true;
    devserver::DevServer* embedded = server.embedded();
    if (!embedded) return Fail("--earlier-vote needs the embedded server (no --server)");
    const std::string device = engine::Device::UniqueIdentifier();
    for (const auto& text : o.earlierVotes) {
        // The first '=' splits: "a=b=c" gives target "a" and response "b=c", while "=b" and "a="
        // are refused.
        const size_t eq = text.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == text.size())
            return Fail("--earlier-vote takes TARGET=RESPONSE, not " + text);
        if (!embedded->AddEarlierVote(device, text.substr(0, eq), text.substr(eq + 1)))
            return Fail("the development server did not store the earlier vote " + text);
    }
    return true;
}

}  // namespace

HostRun::HostRun(RunOptions options, BuildCatalog catalog)
    : options_(std::move(options)), catalog_(std::move(catalog)) {}

// The try around the whole body turns an exception into a failed result. The locals are already
// destroyed when the handler runs, so the guards have done their resets by then.
RunResult HostRun::Execute(StatusLine* status) try {
    const RunOptions& o = options_;
    auto inputs = ReadRunInputs(o, catalog_);
    if (!inputs.ok()) return Fail(inputs.error());
    RunInputs& in = inputs.value();

    RunReport report;
    // A reference into the report, so what is filled in below is what the caller gets.
    RunSummary& sum = report.summary;
    sum.build = in.build->name;
    sum.realTime = o.realTime || o.window;
    if (auto folders = PrepareFolders(o, sum); !folders.ok()) return Fail(folders.error());
    report.outDir = o.outDir;

    // Holds the server until Execute returns, so RecordEnd can still read its votes and requests.
    auto started = RunServer::Start(o, in);
    if (!started.ok()) return Fail(started.error());
    const RunServer& server = *started.value();
    sum.server = server.description();
    sum.serverKnown = server.embedded() != nullptr;
    qorvote::Settings::SetCurrent(in.settings);

    // The log, the device and the engine (the engine goes first when this scope ends).
    std::atomic<double> logTime{0};
    StderrOff stderrOff;
    sum.logFile = o.outDir / "module.log";
    auto log = RunLog::Open(sum.logFile, logTime);
    if (!log.ok()) return Fail(log.error());
    // Declared before the host classes and the engine, and so destroyed after them: the device is
    // reset only once they are gone.
    DeviceReset deviceReset;
    engine::DeviceSetup setup;
    in.settings.ApplyTo(setup);
    setup.dataFolder = sum.dataDir;
    engine::Device::Setup(setup);

    HostClasses host(in.settings);
    // Must follow Device::Setup, whose preferences it writes, and come before AlsoServe, which is
    // given two values read back from them.
    if (auto keys = WriteHostKeys(o, in.club); !keys.ok()) return Fail(keys.error());
    auto& preferences = engine::Device::Preferences();
    host.AlsoServe(preferences.GetString(prefs::UnityAnalyticsPackage),
                   preferences.GetString(prefs::UnityDispatcherActivity));
    host.Register(engine::Device::Bridge());
    ApplyPermissions(o);
    if (auto votes = AddEarlierVotes(o, server); !votes.ok()) return Fail(votes.error());
    // Taken before the first frame, so that files from earlier runs in a kept data folder are not
    // reported as this run's.
    auto galleryBefore = GalleryFiles(engine::Device::Share().GalleryFolder());

    engine::Engine engine;
    engine::Device::Install(engine);
    engine.SetScreenSize(o.screenWidth, o.screenHeight);
    engine.SetSafeArea(engine::device::SafeAreaFor(o.screenWidth, o.screenHeight));
    engine.SetScenes(in.build->scenes());
    // Connected before FrameLoop starts scene 0, so that scene's loading is recorded too.
    engine.SceneLoaded.Add([&](int index) { sum.scenes.push_back({engine.time(), index, engine.activeSceneName()}); });
    FrontCameraReset frontCamera;
    if (in.cameraFile) {
        auto camera = OpenCamera(*in.cameraFile);
        if (!camera.ok()) return Fail(camera.error());
        engine::CameraSource::SetFront(camera.value());
        // The landmark model (about 100 MB) is read now, not on the camera scene's first frame.
        if (camera.value()->trackFaces) engine::face::FaceDetector::Shared().hasLandmarks();
    }
    ScreenIO screen(engine);
    // CheckLayout is given the engine and not a picture, so a layout run needs no drawing.
    if (o.layoutCheck) screen.SetDrawing(false);
    // On the virtual clock and without a window nobody sees a frame that is not read. (In real time
    // the pictures' copies are spread over the frames drawn, so every frame is.)
    else if (!o.realTime && !o.window && !o.drawEveryFrame) {
        screen.SetDrawOnDemand(true);
        sum.drawnOnDemand = true;
    }
    sum.layoutChecked = o.layoutCheck;
    // The script's times count from the host's start, the first frame being at 0.
    if (in.script) screen.Play(*in.script, 0);
    std::unique_ptr<DesktopWindow> window;
    if (o.window) {
        auto opened = DesktopWindow::Open("qorvote " + sum.build, o.screenWidth, o.screenHeight, o.windowScale);
        if (!opened.ok()) return Fail(opened.error());
        window = std::move(opened).value();
    }

    FrameLoop loop(o, engine, screen, host, *log.value(), logTime, sum, window.get());
    loop.Run(status);
    // The module's activity ends: its scenes close (what they report on leaving counts too), and a
    // post still on its way arrives (bounded by its time-out) and counts.
    engine.CloseScenes();
    loop.CollectCalls();
    // Must come before RecordEnd, which drops screenshots not yet on the disk and reads the votes
    // the server has stored.
    engine::Workers::WaitAll();
    RecordEnd(engine, host, screen, in.script.has_value(), loop.windowClosed(), galleryBefore, server, *log.value(),
              sum);
    // Saved after the scenes have closed, so preferences they write on leaving are kept too.
    preferences.Save();
    std::ofstream(report.outDir / "summary.txt") << sum.Text();
    return report;
} catch (const std::exception& e) {
    return Fail(std::string("the run failed: ") + e.what());
}

}  // namespace qorvote::host
