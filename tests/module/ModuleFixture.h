#pragma once
// A module test: a fresh engine on a virtual clock, the device services in a temporary data
// folder, and the development server on 127.0.0.1 serving a content tree the test writes.
//
// The content tree starts with the sample data the server needs and nothing else; a test puts
// the files it serves with WriteContent("qor/shared/Unity/...", text). The settings are the
// development settings with the static content host pointed at the server (with `everyHost`,
// every host and the signing keys too).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "devserver/server/DevServer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/core/Clock.h"
#include "module/common/Settings.h"
#include "tests/support/Files.h"
#include "tests/support/Keys.h"

namespace qvtest {

namespace fs = std::filesystem;
using testsupport::RandomKey;
using testsupport::ReadFile;
using testsupport::SourceDir;
using testsupport::WriteFile;

// The configuration document's path on the content host.
inline const std::string kConfigPath = "qor/shared/Unity/Motm/config.json";

// The two permissions the module asks the user for.
inline const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
inline const std::string kCamera = "android.permission.CAMERA";

// A file of this tree's sample static content, by its path on the content host.
inline std::string SampleContent(const std::string& path) {
    return ReadFile(SourceDir() / "content" / "static" / path);
}

struct ServerOptions {
    bool tls = false;
    // The server as every host the settings name (game servers, content and logo hosts), with
    // signing keys made for the test in both the server and the settings. Otherwise the server
    // is the static content host alone.
    bool everyHost = false;
};

class ModuleTest : public ::testing::Test {
protected:
    explicit ModuleTest(ServerOptions serverOptions = {}) : runner(engine, clock) {
        engine::SetLogToStderr(false);
        fs::create_directories(root / "content");
        fs::copy(SourceDir() / "content" / "data", root / "content" / "data",
                 fs::copy_options::recursive);

        devserver::Options o;
        o.contentDir = root / "content";
        o.dataDir = root / "server";
        o.tls = serverOptions.tls;
        // Module tests set the device's wall clock to dates of their own, years from the server's
        // real one: here the server takes any request time (its window is tested on its own).
        o.limits.tsWindow = std::chrono::seconds(int64_t(1) << 40);
        if (serverOptions.everyHost) {
            keys = {RandomKey(), RandomKey(), RandomKey()};
            o.keys = keys;
        }
        server = std::make_unique<devserver::DevServer>(o);
        if (auto started = server->Start(); !started.ok()) ADD_FAILURE() << "devserver: " << started.error();

        const std::string base = server->BaseUrl();
        qorvote::Settings::Environment values = {{"QV_STATIC_CONTENT_HOST", base}};
        if (serverOptions.everyHost) {
            values.insert({{"QV_REGIONAL_CONTENT_HOST", base},
                           {"QV_GAME_SERVER", base},
                           {"QV_SEASON_GAME_SERVER", base},
                           {"QV_LOGO_HOST", base},
                           {"QV_DATA_SIGNING_KEY", keys.data},
                           {"QV_VOTE_SIGNING_KEY", keys.matchVote},
                           {"QV_SEASON_VOTE_SIGNING_KEY", keys.seasonVote}});
        }
        settings = qorvote::Settings::FromText(
            ReadFile(SourceDir() / "content" / "settings" / "dev.settings"), values).value();
        qorvote::Settings::SetCurrent(settings);

        engine::DeviceSetup setup;
        settings.ApplyTo(setup);
        setup.dataFolder = root / "data";
        if (serverOptions.tls) setup.http.extraCaBundle = server->CaFile().string();
        engine::Device::Setup(setup);
        engine::Device::Install(engine);
    }

    ~ModuleTest() override { engine::SetLogToStderr(true); }

    // A file of the content host, by its path without the leading "/".
    void WriteContent(const std::string& path, const std::string& text) {
        WriteFile(root / "content" / path, text);
    }
    std::string Url(const std::string& path) const { return server->BaseUrl() + path; }

    // What the facepaint entry needs: the built RVL club package, the sample configuration and
    // the facepaint texts, with "facepaint_url" naming the package. False (and a failure) when
    // the content was not built.
    bool ServeFacepaintContent() {
        const std::string unity = "qor/shared/Unity/";
        const auto generated = devserver::DefaultContentDir() / unity;
        if (!fs::exists(generated / "RVL")) {
            ADD_FAILURE() << "build the content first (target qorvote_content)";
            return false;
        }
        fs::create_directories(root / "content" / unity);
        fs::copy(generated / "RVL", root / "content" / unity / "RVL", fs::copy_options::recursive);
        WriteContent(kConfigPath, SampleContent(kConfigPath));
        WriteContent(unity + "LanguageFacePaint.xml", SampleContent(unity + "LanguageFacePaint.xml"));
        prefs().SetString("facepaint_url", Url("/" + unity + "RVL/UnityAssetBundles/"));
        return true;
    }

    engine::PreferencesStore& prefs() { return engine::Device::Preferences(); }
    // The user's language as the host hands it over; nullptr: the key is missing.
    void SetLocale(const char* locale) {
        if (locale)
            prefs().SetString("feature_locale", locale);
        else
            prefs().DeleteKey("feature_locale");
    }

    // Answers the module's "quitUnityActivity" call on the host activity class `activityClass`
    // (the settings' host activity when empty): counts the calls and keeps the handshake keys
    // as the host reads them at that moment; `also` runs on each call for anything more a test
    // keeps.
    void AnswerHostQuit(std::string activityClass = {}, std::function<void()> also = {}) {
        if (activityClass.empty()) activityClass = settings.hostActivityClass;
        engine::Device::Bridge()
            .Register(activityClass)
            .Constructor()
            .Method("quitUnityActivity", [this, also](engine::JavaObject&, const engine::JavaArgs&) {
                ++quitCalls;
                sceneIdAtQuit = prefs().GetInt("scene_id", 99);
                facepaintUrlAtQuit = prefs().GetString("facepaint_url", "<missing>");
                if (also) also();
                return engine::JavaResult{};
            });
    }

    void Frames(int n) { runner.RunFrames(n); }
    // Frames until `done` holds, for at most `realSeconds` of wall time. Virtual time stands still
    // while downloads are on the wire (as in the host's runs), so what a test sees does not depend
    // on how loaded the machine is. Returns whether `done` held.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(done, realSeconds, true);
    }
    // The same, but downloads stay on the wire while frames go on: for tests of what happens
    // while a request is in flight.
    bool FramesWhileInFlightUntil(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(done, realSeconds, false);
    }
    // Frames for a stretch of wall time, to let answers that should not come have their chance.
    void FramesFor(double realSeconds) {
        FramesUntil([] { return false; }, realSeconds);
    }
    bool RunFramesUntil(const std::function<bool()>& done, double realSeconds, bool holdTimeForDownloads) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            if (holdTimeForDownloads && engine::Device::HasHttp() && engine::Device::Http().InFlight() > 0)
                engine::Device::Http().Drain(std::chrono::milliseconds(int(realSeconds * 1000)));
            runner.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool WaitForLog(const std::string& exact, double realSeconds = 10) {
        return FramesUntil([&] { return log.Contains(exact); }, realSeconds);
    }

    // Torn down in reverse: the engine (and every behaviour) first, then the device services,
    // then the server, then the files.
    testsupport::TempFolder folder{"module"};
    const fs::path& root = folder.path();
    devserver::SigningKeys keys;  // the test's own with `everyHost`, else none
    qorvote::Settings settings;
    std::unique_ptr<devserver::DevServer> server;
    struct DeviceReset {
        ~DeviceReset() { engine::Device::Reset(); }
    } deviceReset;
    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner;
    engine::LogCapture log;

    // The host's quit calls (AnswerHostQuit): how many, and what it read at the last one.
    int quitCalls = 0;
    int sceneIdAtQuit = 0;
    std::string facepaintUrlAtQuit;
};

}  // namespace qvtest
