#pragma once
// A data-service test: a module test (ModuleTest) with the development server over verified TLS
// as the game server and every content host, with signing keys made for the test. The server's
// signature checks are the peer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/formats/Image.h"
#include "module/config/Config.h"
#include "module/data/DataDispatcher.h"
#include "module/data/DataFetcher.h"
#include "module/data/LeaderboardPermission.h"
#include "tests/module/ModuleFixture.h"

namespace datatest {

namespace fs = std::filesystem;
using qvtest::RandomKey;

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

class DataTest : public qvtest::ModuleTest {
protected:
    DataTest() : ModuleTest({.tls = true, .everyHost = true}) {
        // The image cache lives for the process; each test starts it empty.
        qorvote::DataDispatcher::UltimateHeadshotLookup.clear();
        qorvote::DataDispatcher::CurrentlyDownloading.clear();
    }

    ~DataTest() override { qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)); }

    void WriteConfig(bool useCache, const std::string& crc) {
        WriteContent(std::string(kConfigPath).substr(1), ConfigText(useCache, crc));
        WriteContent(std::string(kFeedPath).substr(1), kFeedText);
    }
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
};

}  // namespace datatest
