// The static content host over real HTTP(S): folders, documents pointing back at the server, TLS
// trust through the CA file, the fault switches and the request counts.
#include <gtest/gtest.h>
#include <simdjson.h>

#include "TestServer.h"
#include "tests/support/CaseName.h"

namespace {

using devserver::Fault;
using devtest::TestServer;

TEST(ContentHost, HeadOfAFolderAnswers200WhenItExistsAnd404WhenNot) {
    TestServer t(true, "head");
    struct Case {
        const char* path;
        int status;
    };
    const Case cases[] = {
        {"/qor/shared/Unity/RVL/UnityAssetBundles/", 200},
        {"/qor/shared/Unity/RVL/UnityAssetBundles", 200},
        {"/gld/Unity/Primora/UnityAssetBundles/Rivellos/", 200},
        {"/gld/Unity/Primora/PrimoraCobalt", 200},
        {"/qor/shared/Unity/XYZ/UnityAssetBundles/", 404},
        {"/gld/Unity/Primora/UnityAssetBundles/Nobody/", 404},
        {"/qor/shared/Unity/RVL/UnityAssetBundles/Android/facepaintbundle", 200},
        {"/qor/shared/Unity/../../../etc/", 404},
        {"/qor/shared/Unity/%2e%2e/%2e%2e/%2e%2e/etc/passwd", 404},
    };
    for (const auto& c : cases) {
        auto res = t.Client()->Head(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
    }
}

TEST(ContentHost, TheConfigurationPointsItsEndpointsAtThisServer) {
    TestServer t(true, "config");
    auto res = t.Client()->Get("/qor/shared/Unity/Motm/config.json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->body.find("{{base}}"), std::string::npos);
    simdjson::dom::parser p;
    simdjson::dom::element doc = p.parse(res->body);
    std::string base = t.server->BaseUrl();
    for (const char* key : {"mainData", "leaderboardData", "userPrizeData", "userHistoryData", "userScoreData"}) {
        std::string url = devtest::Str(doc["motm"]["endpoints"][key]);
        ASSERT_EQ(url.rfind(base, 0), 0u) << key;
        // Every endpoint answers (the signed ones refuse an unsigned request, but they are there).
        auto r = t.Client()->Get(url.substr(base.size()).c_str());
        ASSERT_TRUE(r) << key;
        EXPECT_NE(r->status, 404) << key;
    }
    // The image sets resolve to one picture per screen shape.
    std::string parent = devtest::Str(doc["motm"]["splash_eu"]["parentUrl"]);
    for (const char* shape : {"iphonex", "iphone6p7p", "iphone67", "iphone5", "iphone4", "ipad", "android"}) {
        auto r = t.Client()->Head((parent.substr(base.size()) + shape + ".png").c_str());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << shape;
    }
}

// A text answer comes in the encoding the client asks for and decodes to the plain answer; the
// same answer asked again is sent as kept, not compressed again.
TEST(ContentHost, CompressedAnswersDecodeToThePlainOneAndEachBodyIsCompressedOnce) {
    TestServer t(true, "compress");
    const char* paths[] = {"/qor/shared/Unity/Motm/config.json", "/qor/shared/Unity/LanguageFacePaint.xml"};
    struct Case {
        const char* accept;
        const char* encoding;
    };
    const Case cases[] = {{"identity", ""}, {"gzip", "gzip"}, {"br", "br"}, {"gzip, deflate, br, zstd", "br"}};
    for (const char* path : paths) {
        auto plain = t.Client()->Get(path, {{"Accept-Encoding", "identity"}});
        ASSERT_TRUE(plain) << path;
        ASSERT_EQ(plain->status, 200) << path;
        ASSERT_FALSE(plain->body.empty()) << path;
        for (const auto& c : cases) {
            for (int again = 0; again < 3; ++again) {
                auto res = t.Client()->Get(path, {{"Accept-Encoding", c.accept}});
                ASSERT_TRUE(res) << path << " " << c.accept;
                EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding) << path << " " << c.accept;
                EXPECT_EQ(res->body, plain->body) << path << " " << c.accept;
            }
            if (*c.encoding == '\0') continue;
            auto raw = t.Client();
            raw->set_decompress(false);
            auto packed = raw->Get(path, {{"Accept-Encoding", c.accept}});
            ASSERT_TRUE(packed);
            EXPECT_LT(packed->body.size(), plain->body.size()) << path << " " << c.accept;
            EXPECT_EQ(packed->get_header_value("Content-Length"), std::to_string(packed->body.size()));
        }
    }
    // Two bodies in two encodings, however often each was asked for.
    EXPECT_EQ(t.server->CompressedBodies(), 4u);
}

TEST(ContentHost, TlsIsTrustedThroughTheCaFileOnly) {
    TestServer t(true, "tls");
    ASSERT_TRUE(std::filesystem::exists(t.server->CaFile()));
    for (const char* host : {"https://127.0.0.1:", "https://localhost:"}) {
        httplib::Client trusting(host + std::to_string(t.server->Port()));
        trusting.set_ca_cert_path(t.server->CaFile().c_str());
        trusting.enable_server_certificate_verification(true);
        auto ok = trusting.Get("/qor/shared/Unity/LanguageFacePaint.xml");
        ASSERT_TRUE(ok) << host << " " << httplib::to_string(ok.error());
        EXPECT_EQ(ok->status, 200);
    }
    httplib::Client stranger(t.server->BaseUrl());
    stranger.enable_server_certificate_verification(true);
    stranger.set_ca_cert_path("/nonexistent-ca.pem");
    EXPECT_FALSE(stranger.Get("/qor/shared/Unity/LanguageFacePaint.xml"));
}

struct FaultCase {
    const char* name;
    bool tls;
};
// The case's name in the test list and in failure messages, rather than its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << testsupport::CaseName(c.name); }

class Faults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Faults, EachSwitchPlaysOnceThenTheNormalAnswerReturns) {
    TestServer t(GetParam().tls, "faults");
    const std::string path = "/qor/shared/Unity/Motm/config.json";
    auto normal = t.Client()->Get(path.c_str());
    ASSERT_TRUE(normal);
    const std::string full = normal->body;

    // Error status.
    t.server->SetFault(path, {.kind = Fault::Kind::Status, .status = 503, .times = 1});
    auto res = t.Client()->Get(path.c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    EXPECT_TRUE(res->body.empty());

    // Dropped connection: no answer at all.
    t.server->SetFault(path, {.kind = Fault::Kind::Drop, .times = 1});
    std::string got;
    res = t.Client()->Get(path.c_str(), [&](const char* d, size_t n) { got.append(d, n); return true; });
    EXPECT_FALSE(res);
    EXPECT_TRUE(got.empty());

    // Truncated body: the headers promise the whole length, half of it arrives.
    t.server->SetFault(path, {.kind = Fault::Kind::Truncate, .times = 1});
    got.clear();
    int status = 0;
    res = t.Client()->Get(
        path.c_str(), [&](const httplib::Response& r) { status = r.status; return true; },
        [&](const char* d, size_t n) { got.append(d, n); return true; });
    EXPECT_FALSE(res);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(got, full.substr(0, full.size() / 2));

    // Delay: a client that waits less than the delay gives up; the fault then is used up.
    t.server->SetFault(path, {.kind = Fault::Kind::Delay, .delay = std::chrono::milliseconds(1500), .times = 1});
    auto impatient = t.Client();
    impatient->set_read_timeout(0, 200'000);
    EXPECT_FALSE(impatient->Get(path.c_str()));

    res = t.Client()->Get(path.c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, full);
    EXPECT_EQ(t.server->RequestCount(path), 6);
}

INSTANTIATE_TEST_SUITE_P(Transports, Faults,
                         ::testing::Values(FaultCase{"http", false}, FaultCase{"https", true}));

TEST(ContentHost, FaultsMatchExactPathsBeforePrefixesAndCanBeCleared) {
    TestServer t(false, "prefix");
    t.server->SetFault("/argame2/*", {.kind = Fault::Kind::Status, .status = 502});
    t.server->SetFault("/argame2/bramblers/questions", {.kind = Fault::Kind::Status, .status = 504});
    auto c = t.Client();
    EXPECT_EQ(c->Get("/argame2/scores/leaderboard/Overall")->status, 502);
    EXPECT_EQ(c->Get("/argame2/bramblers/questions?v=2")->status, 504);
    EXPECT_EQ(c->Get("/qor/shared/Unity/LanguageFacePaint.xml")->status, 200);
    t.server->ClearFaults();
    EXPECT_EQ(c->Get("/argame2/scores/leaderboard/Overall")->status, 200);

    // The same switch over HTTP, for programs that run the server in another process.
    EXPECT_EQ(t.ControlClient()->Post("/devserver/faults?path=/argame2/*&kind=status&status=418&times=1", "", "text/plain")->status, 200);
    EXPECT_EQ(c->Get("/argame2/scores/leaderboard/Overall")->status, 418);
    EXPECT_EQ(c->Get("/argame2/scores/leaderboard/Overall")->status, 200);
    EXPECT_EQ(t.server->RequestCount("/argame2/scores/leaderboard/Overall"), 4);
    EXPECT_EQ(t.server->RequestCount("/devserver/faults"), 0);
}

}  // namespace
