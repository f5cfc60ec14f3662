// The dispatcher's configuration fetch: GetConfig, WaitForConfigRequest, OnConfigReceived.
#include <gtest/gtest.h>

#include "DispatcherSceneFixture.h"
#include "module/common/ContentAddresses.h"

namespace {

using namespace qvtest;
using qorvote::Config;

// Fetches the configuration through the dispatcher and compares the stored model with the number
// of ConfigReady calls. OpenAndListen opens the scene and attaches the counter; Fetch then
// requests the document and steps frames until the outcome is logged. Between fetches the tests
// replace the served file or set a fault. Storing and announcing are separate results: an empty
// body clears the model yet still announces, while a body that is not JSON or a failed request
// leaves the earlier model in place and announces nothing.
const std::string kEndpointsOnly =
    R"({"motm":{"endpoints":{"mainData":"https://game.example/main","userScoreData":"https://game.example/score"},
        "unknownBlock":{"x":1}},"somethingNew":[1,2,3]})";

class GetConfigTest : public DispatcherSceneTest {
protected:
    explicit GetConfigTest(ServerOptions o = {}) : DispatcherSceneTest(o) {}

    void OpenAndListen() {
        OpenDispatcher();
        // Start runs in this frame, and the Config instance is needed before a listener can be
        // added.
        Frames(1);
        ASSERT_NE(Config::Instance(), nullptr);
        Config::Instance()->ConfigReady.Add([this] { ++ready; });
    }
    // Fetches and runs frames until the answer was handled.
    void Fetch() {
        // The wait below ends at the first result line in the log, so a line left from an earlier
        // fetch would end it at once.
        log.Clear();
        dispatcher->GetConfig();
        EXPECT_TRUE(log.Contains("Getting Config"));
        EXPECT_TRUE(FramesUntil([&] {
            return log.ContainsSubstring("WWW Ok!: ") || log.ContainsSubstring("WWW Error: ");
        }));
        // Gives the handling behind the log line one more frame to finish before the tests look at
        // the model.
        Frames(1);
    }

    // Counts the announcements over the whole test. Fetch does not reset it, so the tests compare
    // running totals.
    int ready = 0;
};

TEST_F(GetConfigTest, StartReadsTheAddressFromUnityConfigOrTheDefault) {
    OpenDispatcher();
    Frames(1);
    EXPECT_EQ(dispatcher->configURL, server->BaseUrl() + "/qor/shared/Unity/Motm/config.json");
    prefs().SetString("unity_config", Url("/other/config.json"));
    // Opening again creates a new dispatcher, whose address is empty until its own first frame.
    OpenDispatcher();
    EXPECT_EQ(dispatcher->configURL, "");  // set on start, not before
    Frames(1);
    EXPECT_EQ(dispatcher->configURL, Url("/other/config.json"));
    EXPECT_EQ(server->RequestCount("/other/config.json"), 0);  // start does not fetch
}

TEST_F(GetConfigTest, DocumentWithOnlyEndpointsIsStoredAndAnnounced) {
    WriteContent(kConfigPath, kEndpointsOnly);
    OpenAndListen();
    Fetch();
    EXPECT_TRUE(log.Contains("WWW Ok!: " + kEndpointsOnly));
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(Config::Instance()->ConfigModel.has_value());
    const auto& m = *Config::Instance()->ConfigModel;
    EXPECT_EQ(m.motm.endpoints.mainData, "https://game.example/main");
    EXPECT_EQ(m.motm.endpoints.userScoreData, "https://game.example/score");
    // Keys missing from the document read as empty strings, so a reader has to treat an empty
    // address as not configured.
    EXPECT_EQ(m.motm.endpoints.leaderboardData, "");
    EXPECT_EQ(m.motm.en.vote, "");
    EXPECT_EQ(m.motm.background.parentUrl, "");
    EXPECT_FALSE(log.Contains("Model is null"));
}

TEST_F(GetConfigTest, SecondFetchReplacesTheFirstAndRaisesAgain) {
    WriteContent(kConfigPath, kEndpointsOnly);
    OpenAndListen();
    Fetch();
    WriteContent(kConfigPath, R"({"global":{"useCache":true,"crc":"v2"}})");
    Fetch();
    EXPECT_EQ(ready, 2);
    const auto& m = *Config::Instance()->ConfigModel;
    EXPECT_TRUE(m.global.useCache);
    EXPECT_EQ(m.global.crc, "v2");
    // The second document has no motm block, and the earlier address is gone: a fetch replaces the
    // whole model and does not merge into it.
    EXPECT_EQ(m.motm.endpoints.mainData, "");
}

TEST_F(GetConfigTest, EmptyBodyLogsModelIsNullAndStillAnnounces) {
    WriteContent(kConfigPath, kEndpointsOnly);
    OpenAndListen();
    Fetch();
    WriteContent(kConfigPath, "");
    Fetch();
    EXPECT_TRUE(log.Contains("WWW Ok!: "));
    // An empty body is still a successful request, so the Ok line appears with nothing behind it,
    // followed by this one.
    EXPECT_TRUE(log.Contains("Model is null"));
    EXPECT_EQ(ready, 2);
    // Listeners were called although no model is stored, so they must check for one before reading
    // it.
    EXPECT_FALSE(Config::Instance()->ConfigModel.has_value());
}

TEST_F(GetConfigTest, BodyThatIsNotJsonStoresNothing) {
    WriteContent(kConfigPath, kEndpointsOnly);
    OpenAndListen();
    Fetch();
    WriteContent(kConfigPath, "<html><body>Maintenance</body></html>");
    Fetch();
    EXPECT_TRUE(log.Contains("WWW Ok!: <html><body>Maintenance</body></html>"));
    // Still 1 from the first fetch: the request succeeded, but text that does not parse is not
    // announced.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Config::Instance()->ConfigModel->motm.endpoints.mainData, "https://game.example/main");
}

TEST_F(GetConfigTest, FailedFetchLogsTheErrorAndKeepsTheDocument) {
    WriteContent(kConfigPath, kEndpointsOnly);
    OpenAndListen();
    Fetch();
    struct Case {
        const char* what;
        devserver::Fault fault;
        std::string logged;  // "" when only the prefix is fixed
    } cases[] = {
        {"not found", {.kind = devserver::Fault::Kind::Status, .status = 404, .times = 1},
         "WWW Error: HTTP/1.1 404 Not Found"},
        // Every time: the client may rightly resend once on a kept-alive connection that closed.
        {"dropped", {.kind = devserver::Fault::Kind::Drop, .times = -1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->SetFault("/" + kConfigPath, c.fault);
        Fetch();
        // The wording for a dropped connection is not fixed, so that case checks only the prefix.
        if (!c.logged.empty()) {
            EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Texts());
        }
        EXPECT_TRUE(log.ContainsSubstring("WWW Error: "));
        EXPECT_FALSE(log.ContainsSubstring("WWW Ok!: "));
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(Config::Instance()->ConfigModel->motm.endpoints.mainData, "https://game.example/main");
        // Cleared in every round, since a fault with times set to -1 does not run out by itself.
        server->ClearFault("/" + kConfigPath);
    }
}

TEST_F(GetConfigTest, TheSampleDocument) {
    WriteContent(kConfigPath, ReadFile(SourceDir() / "content/static" / kConfigPath));
    OpenAndListen();
    Fetch();
    EXPECT_EQ(ready, 1);
    // The content host puts its own address where the document says {{base}}.
    EXPECT_EQ(Config::Instance()->ConfigModel->motm.sponsorImage,
              server->BaseUrl() + "/qor/shared/Unity/Motm/sponsor.png");
}

// The same scene over HTTPS, the content host's certificate checked against the server's CA.
class GetConfigTlsTest : public GetConfigTest {
protected:
    // The choice of TLS has to go up through the constructors, because the server is set up in the
    // base fixture.
    GetConfigTlsTest() : GetConfigTest(ServerOptions{.tls = true}) {}
};

TEST_F(GetConfigTlsTest, TextsAndConfigurationOverHttps) {
    // rfind from position 0 tests for a prefix. It keeps the test from passing over plain HTTP.
    ASSERT_EQ(server->BaseUrl().rfind("https://", 0), 0u);
    WriteContent(kConfigPath, kEndpointsOnly);
    // Set before the scene opens, so that its start already picks the English texts.
    prefs().SetString("feature_locale", "en-GB");
    OpenAndListen();
    // The fixture's texts give each key its own name plus the language tag, hence SplashText EN.
    EXPECT_EQ(prefs().GetString("SplashText"), "SplashText EN");
    EXPECT_EQ(Label(), "Loading...");
    Fetch();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(Config::Instance()->ConfigModel->motm.endpoints.mainData, "https://game.example/main");
}

}  // namespace
