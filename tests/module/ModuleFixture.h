#pragma once
// A module test: a fresh engine on a virtual clock, the device services in a temporary data
// folder, and the development server on 127.0.0.1 serving a content tree the test writes.
//
// The content tree starts with the sample data the server needs and nothing else; a test puts
// the files it serves with WriteContent("qor/shared/Unity/...", text). The settings are the
// development settings with the static content host pointed at the server.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "devserver/server/DevServer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/formats/Settings.h"
#include "engine/time/Clock.h"

namespace qvtest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline fs::path SourceDir() { return QV_SOURCE_DIR; }

struct ServerOptions {
    bool tls = false;
};

class ModuleTest : public ::testing::Test {
protected:
    explicit ModuleTest(ServerOptions serverOptions = {}) : runner(engine, clock) {
        engine::SetLogToStderr(false);
        std::random_device rd;
        root = fs::temp_directory_path() /
               ("qv-module-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(root / "content");
        fs::copy(SourceDir() / "content" / "data", root / "content" / "data",
                 fs::copy_options::recursive);

        devserver::Options o;
        o.contentDir = root / "content";
        o.dataDir = root / "server";
        o.tls = serverOptions.tls;
        server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        if (!server->Start(&error)) ADD_FAILURE() << "devserver: " << error;

        settings = engine::Settings::FromText(
            ReadFile(SourceDir() / "content" / "settings" / "dev.settings"),
            {{"QV_STATIC_CONTENT_HOST", server->BaseUrl()}});
        engine::Settings::SetCurrent(settings);

        engine::DeviceSetup setup;
        setup.ApplySettings(settings);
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

    void Frames(int n) { runner.RunFrames(n); }
    // Frames until `done` holds, for at most `realSeconds` of wall time (downloads take real
    // time while the virtual clock does not wait). Returns whether `done` held.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runner.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Torn down in reverse: the engine (and every behaviour) first, then the device services,
    // then the server, then the files.
    struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) fs::remove_all(path, ec);
        }
    } folder;
    fs::path& root = folder.path;
    engine::Settings settings;
    std::unique_ptr<devserver::DevServer> server;
    struct DeviceReset {
        ~DeviceReset() { engine::Device::Reset(); }
    } deviceReset;
    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner;
    engine::LogCapture log;
};

}  // namespace qvtest
