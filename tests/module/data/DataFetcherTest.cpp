// The fetcher against the development server: startup, endpoints, the cancelling operations, the
// signed requests (the server's signature checks are the peer), the stored feed and history.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "DataFixture.h"
#include "engine/formats/UrlEncode.h"
#include "module/data/RequestSignature.h"

namespace {

using datatest::DataScene;
using datatest::kFeedPath;

// Fixture for driving a real fetcher against the development server. A test writes the
// configuration and feed, builds the scene, subscribes to events and then runs frames until an
// answer or a log line shows up. Handlers may be added after BuildScene because the answers arrive
// in later frames. Much of the evidence comes from the server's request counts and from the
// captured log, so the exact log texts are part of what these tests fix.
class DataFetcherTest : public datatest::DataTest {
protected:
    // The scene with its configuration read and the first feed answered.
    DataScene StartScene(bool useCache = false) {
        // The documents have to be on the server before the scene is built, since building it
        // already starts the configuration request.
        WriteConfig(useCache, "v1");
        DataScene scene = BuildScene();
        scene.fetcher->MessageReceived.Add([this](const std::string&) { ++feeds; });
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void. After a timeout the test therefore goes on with a scene that has no feed.
        EXPECT_TRUE(WaitForLog("WWW Ok!: Getting Targets Data"));
        return scene;
    }
    // Looks through the captured lines for the server's address and the data signing key. Paths
    // may be logged, but without the host in front of them.
    void ExpectNoSettingInLog() {
        for (const auto& line : log.Texts()) {
            // The configuration document's own text names its own addresses.
            if (line.rfind("WWW Ok!: {", 0) == 0) continue;
            // find returns npos when the text is absent, so equality here means the line is free
            // of it; the line itself is printed on failure.
            EXPECT_EQ(line.find(server->BaseUrl()), std::string::npos) << line;
            EXPECT_EQ(line.find(keys.data), std::string::npos) << line;
        }
    }
    // Raised by the handler that StartScene adds, so the startup feed can be counted in it. Tests
    // that count later answers set it to 0 first.
    int feeds = 0;
};

TEST_F(DataFetcherTest, StartupReadsTheConfigurationThenAsksForTheFeedAtItsEndpoint) {
    std::vector<std::string> order;
    WriteConfig(false, "v1");
    DataScene scene = BuildScene();
    EXPECT_TRUE(log.Contains("Getting Config: /qor/shared/Unity/Motm/config.json"));
    EXPECT_TRUE(log.Contains("DataFetcher Start"));
    // Both handlers write to one list, so their relative order can be checked: the expected
    // content is ConfigReady followed by "feed of 1", as the test feed holds one game.
    scene.config->ConfigReady.Add([&] { order.push_back("ConfigReady"); });
    scene.dispatcher->TargetDataModelReceived.Add([&](const qorvote::TargetsDataModel& feed) {
        order.push_back("feed of " + std::to_string(feed.targets.size()));
    });

    // Stops at the second entry. A feed announced ahead of the configuration would also make two
    // entries, which is why order[0] is checked next.
    ASSERT_TRUE(FramesUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order[0], "ConfigReady");
    EXPECT_GT(scene.dispatcher->OnPlayerLeaderBoard().size(), 0u);
    EXPECT_TRUE(log.Contains("Refresing Data"));
    EXPECT_TRUE(log.Contains(std::string("Starting Motm: ") + kFeedPath));
    EXPECT_EQ(scene.fetcher->DataUrl(), Url(kFeedPath));  // replaced from the configuration
    EXPECT_EQ(scene.fetcher->UserScoreDataUrl(), Url("/argame2/frostwings/score"));
    // One request means the feed was asked for after the configuration named its endpoint, with no
    // earlier try at this path.
    EXPECT_EQ(server->RequestCount(kFeedPath), 1);
    // The raw feed is kept on the device.
    auto stored = Storage().LoadText("targets");
    ASSERT_TRUE(stored.ok());
    EXPECT_NE(stored.value().find("\"targets\""), std::string::npos);
    ExpectNoSettingInLog();
}

// An error answer must neither raise MessageReceived nor overwrite the feed kept under "targets".
// StartScene can't be used here, as it waits for the log line of a successful feed.
TEST_F(DataFetcherTest, FailedFeedLogsTheErrorAndLeavesTheStoredFeed) {
    ASSERT_TRUE(Storage().SaveText("targets", "earlier feed").ok());
    server->SetFault(kFeedPath, {.kind = devserver::Fault::Kind::Status, .status = 503});
    WriteConfig(false, "v1");
    DataScene scene = BuildScene();
    scene.fetcher->MessageReceived.Add([this](const std::string&) { ++feeds; });
    ASSERT_TRUE(FramesUntil([&] { return log.ContainsSubstring("WWW Error: HTTP/1.1 503"); }));
    // Extra frames after the error line, so that a late event or a late write to storage would
    // still be caught.
    FramesFor(0.1);
    EXPECT_EQ(feeds, 0);
    EXPECT_EQ(Storage().LoadText("targets").value(), "earlier feed");
}

// Starting again while a feed request is open cancels the earlier one, so two starts give one
// announcement.
TEST_F(DataFetcherTest, StartMoTMTwiceLeavesOneAnswer) {
    DataScene scene = StartScene();
    feeds = 0;
    // Both requests are held for 200 ms (times = 2), which keeps the first one open when the
    // second start comes a frame later.
    server->SetFault(kFeedPath, {.kind = devserver::Fault::Kind::Delay,
                                 .delay = std::chrono::milliseconds(200), .times = 2});
    scene.fetcher->StartMoTM.Raise();
    Frames(1);
    scene.fetcher->StartMoTM.Raise();
    ASSERT_TRUE(FramesUntil([&] { return feeds > 0; }));
    // Waits 0.4 s past the first answer, twice the delay, so an answer from the cancelled request
    // would have time to raise feeds to 2.
    FramesFor(0.4);
    EXPECT_EQ(feeds, 1);
}

// Opening the leaderboard while the feed loads: both answers come.
TEST_F(DataFetcherTest, ALeaderboardRequestLeavesTheFeedRequestInFlight) {
    DataScene scene = StartScene();
    feeds = 0;
    std::string board;
    scene.fetcher->LeaderboardMessageReceived.Add([&](const std::string& text) { board = text; });
    int players = 0;
    scene.dispatcher->LeaderBoardPlayersReceived.Add([&](const auto&) { ++players; });
    // The feed is held for 300 ms so that it is still in flight when the leaderboard request goes
    // out two frames later.
    server->SetFault(kFeedPath, {.kind = devserver::Fault::Kind::Delay,
                                 .delay = std::chrono::milliseconds(300), .times = 1});

    scene.fetcher->StartMoTM.Raise();
    Frames(2);
    scene.fetcher->LeaderBoardData.Raise();
    const std::string boardPath = "/argame2/scores/leaderboard/Overall?userEmail=" +
                                  engine::UrlEncode(scene.dispatcher->Email);
    EXPECT_TRUE(log.Contains(boardPath));

    // feeds reaches 1 only if the delayed feed request survived the leaderboard request; had it
    // been cancelled, this wait would time out.
    ASSERT_TRUE(FramesUntil([&] { return !board.empty() && feeds == 1; }));
    EXPECT_EQ(players, 1);
    EXPECT_NE(board.find("\"scores\""), std::string::npos);
    EXPECT_TRUE(log.Contains(board));  // the answer is logged after it is announced
    // A second leaderboard request replaces its own kind only.
    board.clear();
    // Two requests in a row with no frame between them. The first is dropped, so players goes from
    // 1 to 2 and not to 3.
    scene.fetcher->LeaderBoardData.Raise();
    scene.fetcher->LeaderBoardData.Raise();
    ASSERT_TRUE(FramesUntil([&] { return !board.empty(); }));
    FramesFor(0.5);
    EXPECT_EQ(players, 2);
}

TEST_F(DataFetcherTest, SeasonFeedIsAnnouncedAsParsedQuestions) {
    DataScene scene = StartScene();
    // Starts at -1 so that "no answer yet" differs from a feed with 0 questions, which would end
    // the wait and then fail the check below.
    int questions = -1;
    scene.dispatcher->PotsDataModelReceived.Add(
        [&](const qorvote::TargetsDataModel& feed) { questions = int(feed.targets.size()); });
    scene.fetcher->StartPots.Raise();
    ASSERT_TRUE(FramesUntil([&] { return questions >= 0; }));
    EXPECT_GT(questions, 0);  // the server's own season feed
    EXPECT_EQ(server->RequestCount("/argame2/bramblers/questions"), 1);
}

// A season poll while the configuration loads: both answers come.
TEST_F(DataFetcherTest, ASeasonPollLeavesTheConfigurationRequestInFlight) {
    WriteConfig(false, "v1");
    server->SetFault(datatest::kConfigPath, {.kind = devserver::Fault::Kind::Delay,
                                             .delay = std::chrono::milliseconds(300), .times = 1});
    DataScene scene = BuildScene();
    int configs = 0, questions = 0;
    scene.fetcher->ConfigReceived.Add([&](const std::string&) { ++configs; });
    scene.dispatcher->PotsDataModelReceived.Add([&](const auto&) { ++questions; });
    // Waits until the server has counted the configuration request. Its answer is still held back
    // for 300 ms, so the season poll below really overlaps it.
    ASSERT_TRUE(FramesWhileInFlightUntil([&] { return server->RequestCount(datatest::kConfigPath) == 1; }));
    scene.fetcher->StartPots.Raise();
    ASSERT_TRUE(FramesUntil([&] { return questions > 0 && configs == 1; }));
    // Still one request, so the configuration that arrived is the answer to the original request
    // and not to a repeated one.
    EXPECT_EQ(server->RequestCount(datatest::kConfigPath), 1);
}

TEST_F(DataFetcherTest, SignedRequestsAreAcceptedByTheServer) {
    DataScene scene = StartScene();
    std::string scoreEmail, history;
    scene.dispatcher->UserModelReceived.Add([&](const qorvote::UserModel& m) {
        scoreEmail = m.scores.at(0).users.at(0).userEmail;
    });
    scene.fetcher->UserHistoryReceived.Add([&](const std::string& text) { history = text; });
    int prizes = 0;
    scene.fetcher->UserPrizeReceived.Add([&](const std::string&) { ++prizes; });

    // Three signed requests are started without waiting in between. The wait below needs a result
    // from each, so none of them may cancel another.
    scene.fetcher->GetUserScore();
    scene.fetcher->GetUserHistory();
    scene.fetcher->GetUserPrizes.Raise("Matchday 1");
    // The prize request is awaited through the log, because an answer of "{}" raises no event that
    // could be waited for.
    ASSERT_TRUE(FramesUntil([&] {
        return !scoreEmail.empty() && !history.empty() && log.ContainsSubstring("WWW UserPrize!: ");
    }));
    EXPECT_EQ(scoreEmail, scene.dispatcher->Email);
    EXPECT_TRUE(scene.fetcher->IsUserScoreReceived());
    EXPECT_TRUE(scene.fetcher->IsUserHistoryReceived());
    EXPECT_TRUE(log.Contains("WWW UserHistory!: Getting History data"));
    // The history is kept under the e-mail itself.
    EXPECT_EQ(Storage().LoadText(scene.dispatcher->Email).value(), history);
    // No prize for a game the user did not vote in: "{}" is logged with its length and raises nothing.
    EXPECT_TRUE(log.Contains("WWW UserPrize!: {}, 2"));
    // A few more frames after the log line, in case the event would be raised later than the line
    // is written.
    FramesFor(0.05);
    EXPECT_EQ(prizes, 0);
    EXPECT_TRUE(log.ContainsSubstring("/argame2/frostwings/prizes?orbiId=" + scene.dispatcher->OrbiID +
                                      "&target=Matchday%201&ts="));
    EXPECT_FALSE(log.ContainsSubstring("WWW Error"));
    ExpectNoSettingInLog();
}

// What goes on the wire, byte for byte: the server reads parameters by name, so a reordered or
// re-encoded query, another content type or a body where none belongs would pass it unnoticed.
TEST_F(DataFetcherTest, SignedRequestsAndTheConsentPostHaveTheirWireForm) {
    DataScene scene = StartScene();
    const std::string email = "fan+one&two=3 x@example.org";
    // The address holds characters with a meaning in a query: "&", "=", "+" and a space. It is set
    // before the requests, and the expected texts below are built from the same value.
    scene.dispatcher->Email = email;
    const std::string enc = engine::UrlEncode(email), orbi = scene.dispatcher->OrbiID;
    scene.fetcher->GetUserScore();
    scene.fetcher->GetUserHistory();
    scene.fetcher->GetUserPrizes.Raise("Matchday 1");
    scene.fetcher->LeaderBoardData.Raise();
    ASSERT_TRUE(FramesUntil([&] {
        return server->RequestCount("/argame2/frostwings/score") && server->RequestCount("/argame2/frostwings/history") &&
               server->RequestCount("/argame2/frostwings/prizes") &&
               server->RequestCount("/argame2/scores/leaderboard/Overall");
    }));
    // The consent post is not driven by frames like the others, so it has its own blocking wait of
    // up to 20 seconds.
    scene.permission->PostUserPrefrenceToServer(true);
    ASSERT_TRUE(qorvote::LeaderboardPermission::WaitForPosts(std::chrono::seconds(20)));

    // The ts of a request, as sent; the signature must be the one of the values with it.
    auto tsOf = [](const std::string& target) {
        size_t at = target.find("&ts=") + 4;
        return target.substr(at, target.find('&', at) - at);
    };
    // Signs the raw values in the given order, using the timestamp taken from the request, so the
    // expected signature doesn't depend on the test's own clock. For prizes it signs "Matchday 1"
    // with the space, while the address carries "Matchday%201".
    auto sign = [&](std::initializer_list<std::string_view> values, const std::string& ts) {
        return qorvote::SignValues(values, keys.data, ts);
    };
    // One expected request. The target is a function because the timestamp is known only once the
    // request has been seen.
    struct Case {
        std::string path, method;
        std::function<std::string(const std::string& ts)> target;
        std::map<std::string, std::string> headers{};  // names in lower case
        bool signedRequest = true;
    };
    const Case cases[] = {
        {"/argame2/frostwings/score", "GET",
         [&](const std::string& ts) { return "/argame2/frostwings/score?email=" + enc + "&ts=" + ts + "&sign=" + sign({email}, ts); }},
        {"/argame2/frostwings/history", "GET",
         [&](const std::string& ts) { return "/argame2/frostwings/history?email=" + enc + "&ts=" + ts + "&sign=" + sign({email}, ts); }},
        {"/argame2/frostwings/prizes", "GET",
         [&](const std::string& ts) {
             return "/argame2/frostwings/prizes?orbiId=" + engine::UrlEncode(orbi) + "&target=Matchday%201&ts=" + ts +
                    "&sign=" + sign({orbi, "Matchday 1"}, ts);
         }},
        {"/argame2/scores/leaderboard/Overall", "GET",
         [&](const std::string&) { return "/argame2/scores/leaderboard/Overall?userEmail=" + enc; },
         {{"accept", "application/json"}}, false},
        {"/argame2/frostwings/visibility", "POST",
         [&](const std::string& ts) {
             // This form differs from the others: the e-mail comes last, after the signature, yet
             // it is the first of the signed values, ahead of "true".
             return "/argame2/frostwings/visibility?state=true&ts=" + ts + "&sign=" + sign({email, "true"}, ts) +
                    "&email=" + enc;
         },
         {{"content-type", "application/json"}, {"content-length", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto seen = server->LastRequest(c.path);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->method, c.method);
        // Compares the whole target as text, so parameter order and encoding count. The unsigned
        // leaderboard request has no timestamp to extract and passes an empty one, which its
        // function ignores.
        EXPECT_EQ(seen->target, c.target(c.signedRequest ? tsOf(seen->target) : ""));
        EXPECT_EQ(seen->body, "");
        for (const auto& [name, value] : c.headers) EXPECT_EQ(seen->headers[name], value) << name;
    }
}

TEST_F(DataFetcherTest, WrongKeyIsRefusedByTheServer) {
    DataScene scene = StartScene();
    qorvote::Settings wrong = settings;
    wrong.dataSigningKey = datatest::RandomKey();
    // Swapped after startup, so the scene is already running with its feed loaded. The refusal
    // shows that the key is read when the request is signed.
    qorvote::Settings::SetCurrent(wrong);
    int scores = 0;
    scene.fetcher->UserScoreReceived.Add([&](const std::string&) { ++scores; });
    scene.fetcher->GetUserScore();
    ASSERT_TRUE(WaitForLog("WWW Error: HTTP/1.1 403 Forbidden"));
    EXPECT_EQ(scores, 0);
    // A refused request must not mark the score as received, or callers would take it for loaded.
    EXPECT_FALSE(scene.fetcher->IsUserScoreReceived());
}

// Sent unencoded, the "&" would end the parameter at "fan+one" and the "+" could be read as a
// space. The server's echo of the address shows that it decoded the full value and accepted a
// signature made over the plain text.
TEST_F(DataFetcherTest, EmailWithAmpersandAndPlusArrivesUnchangedAndIsSignedUnencoded) {
    DataScene scene = StartScene();
    const std::string email = "fan+one&two=3 x@example.org";
    scene.dispatcher->Email = email;
    std::string echoed;
    scene.dispatcher->UserModelReceived.Add([&](const qorvote::UserModel& m) {
        echoed = m.scores.at(0).users.at(0).userEmail;
    });
    scene.fetcher->GetUserScore();
    // An error line also ends the wait, so a rejected signature fails at once in the comparison
    // below instead of running into the timeout.
    ASSERT_TRUE(FramesUntil([&] { return !echoed.empty() || log.ContainsSubstring("WWW Error"); }));
    EXPECT_EQ(echoed, email);
}

TEST_F(DataFetcherTest, PlaceholderIdentitySendsNothing) {
    DataScene scene = StartScene();
    // Each pair spoils one half of the identity and keeps the other half real, so either
    // placeholder alone must be enough to stop the requests. The real values are copied here,
    // before the loop overwrites them.
    const std::pair<std::string, std::string> identities[] = {
        {"UserNameIsNotDefined", scene.dispatcher->Email},
        {scene.dispatcher->Username, "EmailIsNotDefined"},
    };
    for (const auto& [name, email] : identities) {
        scene.dispatcher->Username = name;
        scene.dispatcher->Email = email;
        // Cleared in each round, so the check below sees just the lines of these three calls; even
        // a skipped request may not log anything.
        log.Clear();
        scene.fetcher->GetUserScore();
        scene.fetcher->GetUserHistory();
        scene.fetcher->GetUserPrizes.Raise("Matchday 1");
        FramesFor(0.2);
        EXPECT_TRUE(log.Texts().empty()) << name << " / " << email;
    }
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/score"), 0);
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/history"), 0);
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/prizes"), 0);
}

// With useCache on, the dispatcher gets two feeds: first the stored one, then the server's.
// Recording the request count along with each name proves the order, giving {"From the device", 0}
// and then the served game with 1.
TEST_F(DataFetcherTest, StoredFeedReachesTheDispatcherBeforeTheNewRequestIsSent) {
    const std::string stored = R"({"targets":[{"targetName":"From the device","responses":[]}]})";
    ASSERT_TRUE(Storage().SaveText("targets", stored).ok());
    WriteConfig(true, "v1");
    DataScene scene = BuildScene();
    std::vector<std::pair<std::string, int>> seen;  // first game's name, feed requests so far
    scene.dispatcher->TargetDataModelReceived.Add([&](const qorvote::TargetsDataModel& feed) {
        seen.emplace_back(feed.targets.empty() ? "" : feed.targets[0].targetName,
                          server->RequestCount(kFeedPath));
    });
    ASSERT_TRUE(FramesUntil([&] { return seen.size() == 2; }));
    EXPECT_TRUE(log.Contains("Using cached data"));
    EXPECT_EQ(seen[0], (std::pair<std::string, int>{"From the device", 0}));
    EXPECT_NE(seen[1].first, "From the device");
    EXPECT_EQ(seen[1].second, 1);
}

TEST_F(DataFetcherTest, HistoryStoredUnderTheEmailIsReplayedAtTheNextStart) {
    DataScene scene = StartScene(true);
    std::string history;
    scene.fetcher->UserHistoryReceived.Add([&](const std::string& text) { history = text; });
    scene.fetcher->GetUserHistory();
    ASSERT_TRUE(FramesUntil([&] { return !history.empty(); }));
    // Copied now because DestroyScene resets the scene's pointers to null.
    const std::string email = scene.dispatcher->Email;
    DestroyScene(scene);

    DataScene next = BuildScene();
    int replayed = 0;
    next.dispatcher->UserHistoryModelReceived.Add([&](const auto&) { ++replayed; });
    // The second scene asks for no history itself, so a model arriving here comes from what the
    // first scene stored under the e-mail.
    ASSERT_TRUE(FramesUntil([&] { return replayed > 0; })) << testing::PrintToString(log.Texts());
    EXPECT_EQ(replayed, 1);
    EXPECT_EQ(next.dispatcher->Email, email);  // the same device, the same identity
    // The single request is the first scene's, which confirms that the replay did not go to the
    // server.
    EXPECT_EQ(server->RequestCount("/argame2/frostwings/history"), 1);
}

}  // namespace

// Runs one scene per locale and reads the Accept-Language header the server received; with no
// locale stored, the request must name es-ES.
TEST_F(DataFetcherTest, FeedRequestNamesTheUsersLocaleOrSpanish) {
    struct Case {
        const char* locale;  // nullptr: no key
        const char* expected;
    } cases[] = {{"ca-ES", "ca-ES"}, {"en-GB", "en-GB"}, {nullptr, "es-ES"}};
    WriteConfig(false, "v1");
    for (const auto& c : cases) {
        // Set before the scene is built, so that the startup feed request already sees it.
        SetLocale(c.locale);
        // Without the reset, the count from the previous round would satisfy the wait at once and
        // the header of the older request would be compared.
        server->ResetRequestCounts();
        DataScene scene = BuildScene();
        ASSERT_TRUE(FramesUntil([&] { return server->RequestCount(kFeedPath) == 1; }));
        EXPECT_EQ(server->LastRequestHeader(kFeedPath, "Accept-Language"), c.expected)
            << (c.locale ? c.locale : "no locale");
        // Ends this round's fetcher before the next one starts, so that two scenes don't send feed
        // requests side by side.
        DestroyScene(scene);
    }
}
