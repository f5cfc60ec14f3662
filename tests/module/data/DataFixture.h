#pragma once
// A data-service test: a fresh engine on a virtual clock, the device services in a temporary data
// folder, and the development server on 127.0.0.1 over verified TLS as the game server and every
// content host, with signing keys made for the test. The server's signature checks are the peer.
#include <gtest/gtest.h>

#include <openssl/evp.h>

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
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/formats/Image.h"
#include "engine/formats/Settings.h"
#include "engine/time/Clock.h"
#include "module/config/Config.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/data/LeaderboardPermission.h"

namespace datatest {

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

// Computed with OpenSSL directly, independent of the code under test.
inline std::string Sha512(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha512(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

inline std::string RandomKey() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string key;
    for (int i = 0; i < 40; ++i) key += alphabet[rd() % 62];
    return key;
}

inline std::string PngOf(int w, int h) {
    engine::image::Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * h * 4, 200);
    auto bytes = engine::image::EncodePng(img);
    return std::string(bytes.begin(), bytes.end());
}

// The configuration document as the content host serves it; "{{base}}" is the server's address.
inline std::string ConfigText(bool useCache, const std::string& crc) {
    return std::string(R"({"global":{"useCache":)") + (useCache ? "true" : "false") + R"(,"crc":")" + crc +
           R"("},"motm":{"multipleWinners":"{{base}}/qor/shared/Unity/Motm/multiple_winners.png",
           "endpoints":{"mainData":"{{base}}/qor/test/feed.json",
           "leaderboardData":"{{base}}/argame2/scores/leaderboard/Overall",
           "userPrizeData":"{{base}}/argame2/frostwings/prizes",
           "userHistoryData":"{{base}}/argame2/frostwings/history",
           "userScoreData":"{{base}}/argame2/frostwings/score"}}})";
}

inline constexpr const char* kConfigPath = "/qor/shared/Unity/Motm/config.json";
// The feed the test configuration names: one game, one named candidate. (The server's own sample
// feed asks for some thirty pictures at once, more than the development server has threads.)
inline constexpr const char* kFeedPath = "/qor/test/feed.json";
inline constexpr const char* kFeedText = R"({"targets":[{"targetName":"Matchday 1","startTime":0,"endTime":0,
    "metaData":{"homeTeam":"RVL","awayTeam":"MNT"},"responses":[
    {"response":"r1","votes":3,"metaData":{"playerName":"Ana","playerId":"p1","playerImage":"{{base}}/qor/test/p1.png"}},
    {"response":"r2","votes":1,"metaData":{"playerName":"Bea","playerId":"p2","playerImage":"{{base}}/qor/test/p2.png"}}]}]})";

// The voting scene's data objects.
struct DataScene {
    engine::GameObject* root = nullptr;
    qorvote::Config* config = nullptr;
    qorvote::DataDispatcher* dispatcher = nullptr;
    qorvote::DataFetcher* fetcher = nullptr;
    qorvote::LeaderboardPermission* permission = nullptr;
};

class DataTest : public ::testing::Test {
protected:
    DataTest() : runner(engine, clock) {
        engine::SetLogToStderr(false);
        std::random_device rd;
        root = fs::temp_directory_path() /
               ("qv-data-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(root / "content");
        fs::copy(fs::path(QV_SOURCE_DIR) / "content" / "data", root / "content" / "data",
                 fs::copy_options::recursive);

        keys = {RandomKey(), RandomKey(), RandomKey()};
        devserver::Options o;
        o.contentDir = root / "content";
        o.dataDir = root / "server";
        o.tls = true;
        o.keys = keys;
        server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        if (!server->Start(&error)) ADD_FAILURE() << "devserver: " << error;

        const std::string base = server->BaseUrl();
        settings = engine::Settings::FromText(
            ReadFile(fs::path(QV_SOURCE_DIR) / "content" / "settings" / "dev.settings"),
            {{"QV_STATIC_CONTENT_HOST", base},
             {"QV_REGIONAL_CONTENT_HOST", base},
             {"QV_GAME_SERVER", base},
             {"QV_SEASON_GAME_SERVER", base},
             {"QV_LOGO_HOST", base},
             {"QV_DATA_SIGNING_KEY", keys.data},
             {"QV_VOTE_SIGNING_KEY", keys.matchVote},
             {"QV_SEASON_VOTE_SIGNING_KEY", keys.seasonVote}});
        engine::Settings::SetCurrent(settings);

        engine::DeviceSetup setup;
        setup.ApplySettings(settings);
        setup.dataFolder = root / "data";
        setup.http.extraCaBundle = server->CaFile().string();
        engine::Device::Setup(setup);
        engine::Device::Install(engine);

        // The image cache lives for the process; each test starts it empty.
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        qorvote::DataDispatcher::CurrentlyDownloading.clear();
    }

    ~DataTest() override {
        qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20));
        engine::SetLogToStderr(true);
    }

    void WriteContent(const std::string& path, const std::string& text) {
        WriteFile(root / "content" / path, text);
    }
    void WriteConfig(bool useCache, const std::string& crc) {
        WriteContent(std::string(kConfigPath).substr(1), ConfigText(useCache, crc));
        WriteContent(std::string(kFeedPath).substr(1), kFeedText);
    }
    std::string Url(const std::string& path) const { return server->BaseUrl() + path; }
    engine::Storage& Storage() { return engine::Device::Storage(); }

    // Config, dispatcher, fetcher and consent poster on one object, as the voting scene has them.
    DataScene BuildScene() {
        DataScene s;
        engine::ConstructionScope scope;
        s.root = &engine::GameObject::Create("DataService");
        s.config = &s.root->AddComponent<qorvote::Config>();
        s.dispatcher = &s.root->AddComponent<qorvote::DataDispatcher>();
        s.fetcher = &s.root->AddComponent<qorvote::DataFetcher>();
        s.permission = &s.root->AddComponent<qorvote::LeaderboardPermission>();
        return s;
    }
    void DestroyScene(DataScene& s) {
        engine::Destroy(*s.root);
        Frames(1);
        s = {};
    }

    void Frames(int n) { runner.RunFrames(n); }
    // Frames until `done` holds, for at most `realSeconds` of wall time (downloads take real time
    // while the virtual clock does not wait).
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            runner.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for a stretch of wall time, to let answers that should not come have their chance.
    void FramesFor(double realSeconds) {
        FramesUntil([] { return false; }, realSeconds);
    }
    bool WaitForLog(const std::string& exact, double realSeconds = 10) {
        return FramesUntil([&] { return log.Contains(exact); }, realSeconds);
    }

    struct Folder {
        fs::path path;
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) fs::remove_all(path, ec);
        }
    } folder;
    fs::path& root = folder.path;
    devserver::SigningKeys keys;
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

}  // namespace datatest
