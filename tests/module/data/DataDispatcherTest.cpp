// The dispatcher: identity, winners and the player leaderboard, the image cache in memory and on
// the device, the cache tag rules and the logo addresses. Images come from the development server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"
#include "engine/core/Workers.h"
#include "engine/device/Device.h"
#include "engine/device/TextureImages.h"
#include "engine/formats/Json.h"
#include "module/common/PrefKeys.h"

namespace {

using datatest::DataTest;
using qorvote::DataDispatcher;
using qorvote::LeaderboardPlayerDetails;

// One answer slot of a game as the tests write it; an empty name stands for a slot without a
// player.
struct Candidate {
    std::string name, id;
    int votes;
};

// Writes one game as a JSON object. The candidate {"Ana", "p1", 3} becomes the response "r-p1"
// with 3 votes and the picture "img/p1/Ana", so the picture address reveals which id and name it
// was built from. Strings go in unescaped, so a quote or backslash in an argument would break the
// document.
std::string GameJson(const std::string& target, const std::vector<Candidate>& candidates,
                     const std::string& home = "", const std::string& away = "") {
    std::string out = R"({"targetName":")" + target + R"(","metaData":{"homeTeam":")" + home +
                      R"(","awayTeam":")" + away + R"("},"responses":[)";
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto& c = candidates[i];
        if (i) out += ",";
        out += R"({"response":"r-)" + c.id + R"(","votes":)" + std::to_string(c.votes) +
               R"(,"metaData":{"playerName":")" + c.name + R"(","playerId":")" + c.id +
               R"(","playerImage":"img/)" + c.id + "/" + c.name + R"("}})";
    }
    return out + "]}";
}

// Joins finished game objects into a feed, with a comma before each one but the first. An empty
// list gives a valid feed without games.
std::string FeedJson(const std::vector<std::string>& games) {
    std::string out = R"({"targets":[)";
    for (size_t i = 0; i < games.size(); ++i) out += (i ? "," : "") + games[i];
    return out + "]}";
}

// Goes through the JSON reader instead of filling the record by hand, so WinningPlayer gets the
// same kind of data as from a feed.
qorvote::targets Game(const std::vector<Candidate>& candidates) {
    return engine::json::Parse<qorvote::TargetsDataModel>(FeedJson({GameJson("g", candidates)}))
        .value().targets.at(0);
}

// Turns each row into "name:score", so one comparison covers names, scores and order. The id and
// the picture are not part of it and need checks of their own.
std::vector<std::string> Names(const std::vector<LeaderboardPlayerDetails>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.Name + ":" + std::to_string(r.Score));
    return out;
}

// The most votes are sought among all slots, and the unnamed ones are dropped only afterwards. An
// empty slot with 9 votes therefore beats Ana's 3 and leaves no winner at all. With no votes cast,
// every named candidate ties at zero and wins here; leaving such games out is up to the
// leaderboard, not this method.
TEST(WinningPlayerTest, EveryNamedCandidateWithTheMostVotesWins) {
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        std::vector<std::string> winners;
    } cases[] = {
        {"one top", {{"Ana", "p1", 3}, {"Bea", "p2", 7}, {"Cai", "p3", 1}}, {"Bea:1"}},
        {"a tie on the most", {{"Ana", "p1", 5}, {"Bea", "p2", 2}, {"Cai", "p3", 5}}, {"Ana:1", "Cai:1"}},
        {"all zero", {{"Ana", "p1", 0}, {"", "e", 0}, {"Bea", "p2", 0}}, {"Ana:1", "Bea:1"}},
        {"an empty slot holds the most", {{"Ana", "p1", 3}, {"", "e", 9}}, {}},
        {"no candidates", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(DataDispatcher::WinningPlayer(Game(c.candidates))), c.winners) << c.what;

    auto winners = DataDispatcher::WinningPlayer(Game({{"Ana", "p1", 4}}));
    ASSERT_EQ(winners.size(), 1u);
    // The score is one point for the win, not the 4 votes, so that rows can be added up over
    // several games.
    EXPECT_EQ(winners[0], (LeaderboardPlayerDetails{"Ana", "p1", "img/p1/Ana", 1}));
}

class DataDispatcherTest : public DataTest {};

TEST_F(DataDispatcherTest, IdentityIsTheDeviceIdentifierUnderAllThreeKeys) {
    auto scene = BuildScene();
    const std::string id = engine::Device::UniqueIdentifier();
    // An empty identifier would make the comparisons below pass without proving anything.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(scene.dispatcher->Username, id);
    EXPECT_EQ(scene.dispatcher->Email, id);
    EXPECT_EQ(scene.dispatcher->OrbiID, id);
    // The same value is also stored under the preference keys, where code without access to the
    // dispatcher can read it.
    EXPECT_EQ(qorvote::prefs::Get(qorvote::prefs::Username), id);
    EXPECT_EQ(qorvote::prefs::Get(qorvote::prefs::Email), id);
    EXPECT_EQ(qorvote::prefs::Get(qorvote::prefs::OrbiId), id);
    EXPECT_FALSE(engine.quitRequested());
}

// Rows are joined by player id. Ana wins g2 with 8 votes and g5 with 2, the second time as "Ana
// M.", and ends with one row of 2 points under the name from her first win. The other three have
// one point each and follow in the order in which they first won.
TEST_F(DataDispatcherTest, PlayerLeaderboardCountsWinsAndKeepsTheOrderOfTheFirstWin) {
    auto scene = BuildScene();
    std::vector<LeaderboardPlayerDetails> players;
    scene.dispatcher->LeaderBoardPlayersReceived.Add([&](const auto& list) { players = list; });

    // The feed has to come before the leaderboard message, because the player list is worked out
    // from the stored games. They carry no start or end time here and still count.
    scene.dispatcher->OnMessageReceived(FeedJson({
        GameJson("g1", {{"Bea", "p2", 9}, {"Ana", "p1", 3}}),
        GameJson("g2", {{"Ana", "p1", 8}, {"Cai", "p3", 2}}),
        GameJson("g3", {{"Cai", "p3", 4}, {"Dan", "p4", 4}}),      // a tie: both score
        GameJson("g4", {{"Eva", "p5", 0}, {"Ana M.", "p1", 0}}),   // no votes: nobody scores
        GameJson("g5", {{"Fay", "p6", 1}, {"Ana M.", "p1", 2}}),   // Ana under another name
    }));
    // The leaderboard answer only sets off the calculation; its empty scores do not empty the
    // player list.
    scene.dispatcher->OnLeaderboardMessageReceived(R"({"scores":[]})");

    EXPECT_EQ(Names(players), (std::vector<std::string>{"Ana:2", "Bea:1", "Cai:1", "Dan:1"}));
    ASSERT_FALSE(players.empty());
    // The later win would have given "img/p1/Ana M.", so this shows that the first row is kept and
    // only its score grows.
    EXPECT_EQ(players[0].HeadShotURL, "img/p1/Ana");  // from the first winning game
    EXPECT_FALSE(log.ContainsSubstring("response is null"));
}

// Standings count played games only: an upcoming game, a live one (until it ends) and a finished
// one without votes make no winner.
TEST_F(DataDispatcherTest, PlayerStandingsCountOnlyFinishedGamesWithVotes) {
    constexpr long long kNow = 1'800'000'000;
    // The device clock is pinned, so that whether a game is over depends on the table below and
    // not on the time of the run.
    engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(kNow));
    // Puts both times straight after the opening brace of the game object, which works because
    // GameJson begins with the brace and always has a member after it. The feed counts in
    // milliseconds: kNow - 7200 is 1799992800 seconds and is written as 1799992800000.
    auto timed = [](const std::string& game, long long startS, long long endS) {
        std::string json = game;
        json.insert(1, R"("startTime":)" + std::to_string(startS * 1000) + R"(,"endTime":)" +
                           std::to_string(endS * 1000) + ",");
        return json;
    };
    auto scene = BuildScene();
    const std::string feed = FeedJson({
        timed(GameJson("over", {{"Ana", "p1", 5}, {"Bea", "p2", 1}}), kNow - 7200, kNow - 3600),
        timed(GameJson("over, no votes", {{"Cai", "p3", 0}, {"Dan", "p4", 0}}), kNow - 7200, kNow - 3600),
        timed(GameJson("live", {{"Eva", "p5", 9}}), kNow - 600, kNow + 600),
        timed(GameJson("upcoming", {{"Fay", "p6", 0}, {"Gil", "p7", 0}}), kNow + 3600, kNow + 7200),
        timed(GameJson("over, a tie", {{"Bea", "p2", 3}, {"Hal", "p8", 3}}), kNow - 7200, kNow - 3600),
        timed(GameJson("over again", {{"Bea", "p2", 2}}), kNow - 7200, kNow - 3600),
    });
    scene.dispatcher->OnMessageReceived(feed);
    // Bea loses the first game 1 to 5, shares the tie with Hal and wins the last one, which makes
    // 2. Ana and Hal have one win each. Eva's 9 votes do not count while her game runs, and Cai
    // and Dan tie at zero votes.
    EXPECT_EQ(Names(scene.dispatcher->OnPlayerLeaderBoard()), (std::vector<std::string>{"Bea:2", "Ana:1", "Hal:1"}));  // most points first

    // Once the live game has ended it counts.
    engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(kNow + 601));
    EXPECT_EQ(Names(scene.dispatcher->OnPlayerLeaderBoard()),
              (std::vector<std::string>{"Bea:2", "Ana:1", "Eva:1", "Hal:1"}));
}

TEST_F(DataDispatcherTest, LeaderboardBeforeAnyFeedGivesAnEmptyListAndAnError) {
    auto scene = BuildScene();
    int boards = 0;
    // The list starts with a row in it, so finding it empty proves that the event was raised with
    // an empty list and not merely left out.
    std::vector<LeaderboardPlayerDetails> players{{"x", "x", "x", 1}};
    scene.dispatcher->LeaderBoardModelReceived.Add([&](const qorvote::LeaderboardModel& m) {
        ++boards;
        EXPECT_EQ(m.scores.at(0).users.at(0).userName, "a");
    });
    scene.dispatcher->LeaderBoardPlayersReceived.Add([&](const auto& list) { players = list; });

    scene.dispatcher->OnLeaderboardMessageReceived(R"({"scores":[{"users":[{"userName":"a"}]}]})");

    // The missing feed affects only the player list; the leaderboard itself is still announced
    // with its users.
    EXPECT_EQ(boards, 1);
    EXPECT_TRUE(players.empty());
    auto lines = log.Lines();
    // The level is checked together with the text, since a search by text alone would also accept
    // a plain log line.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error && l.text == "response is null";
    }));
}

TEST_F(DataDispatcherTest, UnreadableAnswersAreAnnouncedAsEmptyRecords) {
    auto scene = BuildScene();
    int feeds = 0, users = 0, prizes = 0;
    // Each handler adds 1 only if the record it gets is empty. A record with content, or no event
    // at all, would leave the counter at 0.
    scene.dispatcher->TargetDataModelReceived.Add([&](const auto& m) { feeds += m.targets.empty(); });
    scene.dispatcher->UserModelReceived.Add([&](const auto& m) { users += m.scores.empty(); });
    scene.dispatcher->UserPrizesModelReceived.Add([&](const auto& m) { prizes += m.target.empty(); });
    // Three kinds of unreadable answer: text that is not JSON, no text, and valid JSON of the
    // wrong shape, an array where an object is expected.
    scene.dispatcher->OnMessageReceived("not json");
    scene.dispatcher->OnUserScoreMessageReceived("");
    scene.dispatcher->OnUserPrizeMessageReceived("[1,2]");
    EXPECT_EQ(feeds, 1);
    EXPECT_EQ(users, 1);
    EXPECT_EQ(prizes, 1);
    EXPECT_TRUE(log.Contains("[1,2]"));  // the prize answer is logged as it came
    // A feed that did not read counts as none for the player leaderboard.
    EXPECT_TRUE(scene.dispatcher->OnPlayerLeaderBoard().empty());
    EXPECT_TRUE(log.Contains("response is null"));
}

TEST_F(DataDispatcherTest, ImageAskedTwiceDuringItsDownloadIsFetchedOnce) {
    WriteContent("qor/test/head.png", datatest::PngOf(4, 3));
    // The delay keeps the first download open long enough for the second request to meet it.
    server->SetFault("/qor/test/head.png", {.kind = devserver::Fault::Kind::Delay,
                                            .delay = std::chrono::milliseconds(300)});
    auto scene = BuildScene();
    std::vector<std::string> ready;
    scene.dispatcher->ImageReady.Add([&](const std::string& url) { ready.push_back(url); });
    const std::string url = Url("/qor/test/head.png");

    scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
    scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
    // No frame has passed yet. A routine runs up to its first wait inside StartRoutine, so the
    // address is already listed when the second call looks for it.
    EXPECT_EQ(DataDispatcher::CurrentlyDownloading, std::vector<std::string>{url});

    ASSERT_TRUE(FramesUntil([&] { return !ready.empty(); }));
    // Time for a second announcement or request to show up, if there were one.
    FramesFor(0.3);
    EXPECT_EQ(ready, std::vector<std::string>{url});
    EXPECT_EQ(server->RequestCount("/qor/test/head.png"), 1);
    EXPECT_TRUE(DataDispatcher::CurrentlyDownloading.empty());
    auto texture = DataDispatcher::UltimateHeadshotLookup.at(url);
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->wrap, engine::WrapMode::Clamp);
    engine::Workers::WaitAll();  // the device copy is written off the main thread
    EXPECT_TRUE(Storage().Exists(DataDispatcher::HeadshotEntry(url)));

    // Asked again while cached: nothing happens.
    scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
    FramesFor(0.05);
    // A cached address stays silent here, while ImageDownloader announces it again. A screen that
    // needs the picture should look in the lookup first instead of waiting for ImageReady.
    EXPECT_EQ(ready.size(), 1u);
}

TEST_F(DataDispatcherTest, DeviceCopyIsUsedWhenTheMemoryCacheIsEmpty) {
    // A picture with different pixels, so that a copy of other pixels shows.
    engine::image::Image picture;
    picture.width = 5;
    picture.height = 3;
    // All four channels change or differ from pixel to pixel except blue, and every value fits a
    // byte: for the last pixel, i = 14, red is 224, green 143 and alpha 142. Swapped channels,
    // lost alpha or shifted rows would all show.
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {uint8_t(i * 16), uint8_t(255 - i * 8), 40, uint8_t(128 + i)});
    const auto png = engine::image::EncodePng(picture);
    const auto jpeg = engine::image::EncodeJpeg(picture, 100);
    // The device keeps a PNG either way; a JPEG's copy holds the pixels it decoded to.
    const struct {
        const char* path;
        std::vector<uint8_t> bytes;
    } cases[] = {{"qor/test/head.png", png}, {"qor/test/head.jpg", jpeg}};
    auto scene = BuildScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        WriteContent(c.path, std::string(c.bytes.begin(), c.bytes.end()));
        const std::string url = Url(std::string("/") + c.path);
        scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
        ASSERT_TRUE(FramesUntil([&] { return DataDispatcher::UltimateHeadshotLookup.count(url) > 0; }));
        // The reference is the decoded download and not the picture above, because JPEG loses
        // detail and has no alpha. The device copy must match what was shown.
        const auto downloaded = engine::ImageFromTexture(*DataDispatcher::UltimateHeadshotLookup.at(url));
        engine::Workers::WaitAll();
        auto stored = Storage().LoadBytes(DataDispatcher::HeadshotEntry(url));
        ASSERT_TRUE(stored.ok());
        // The format is read from the bytes, so a JPEG stored as it came would be noticed even
        // though its entry exists.
        EXPECT_EQ(engine::image::Sniff(stored.value()), engine::image::Format::Png);

        // A later run: the memory cache starts empty, the device still has the picture.
        DataDispatcher::UltimateHeadshotLookup.clear();
        int ready = 0;
        auto handler = scene.dispatcher->ImageReady.Add([&](const std::string&) { ++ready; });
        scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
        EXPECT_EQ(ready, 1);  // at once, from the device
        const auto again = engine::ImageFromTexture(*DataDispatcher::UltimateHeadshotLookup.at(url));
        EXPECT_EQ(again.width, 5);
        EXPECT_EQ(again.height, 3);
        EXPECT_EQ(again.rgba, downloaded.rgba);
        // Still the one request from the first download, so the second picture cannot have come
        // from the server.
        EXPECT_EQ(server->RequestCount(std::string("/") + c.path), 1);
        // The handler refers to ready, which ends with this pass of the loop, while the dispatcher
        // lives on. Left in place, it would write to a dead variable when the next case's picture
        // arrives.
        scene.dispatcher->ImageReady.Remove(handler);
    }
}

TEST_F(DataDispatcherTest, FailedDownloadShowsThePlaceholderButIsNotKeptOnTheDevice) {
    const std::string url = Url("/qor/test/missing.png");
    auto scene = BuildScene();
    scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
    ASSERT_TRUE(FramesUntil([&] { return DataDispatcher::UltimateHeadshotLookup.count(url) > 0; }));
    // The placeholder goes into the memory lookup like a real picture, so the cards have something
    // to show.
    EXPECT_TRUE(DataDispatcher::UltimateHeadshotLookup.at(url)->isPlaceholder);
    // A stored placeholder would outlast the run and hide the real picture even after the server
    // has it.
    EXPECT_FALSE(Storage().Exists(DataDispatcher::HeadshotEntry(url)));
    EXPECT_TRUE(DataDispatcher::CurrentlyDownloading.empty());
}

TEST_F(DataDispatcherTest, DownloadStoppedWithItsSceneDoesNotBlockTheAddress) {
    WriteContent("qor/test/slow.png", datatest::PngOf(2, 2));
    // The fault applies to one request only. The first download is still open when its scene is
    // destroyed, and the second is answered without delay.
    server->SetFault("/qor/test/slow.png", {.kind = devserver::Fault::Kind::Delay,
                                            .delay = std::chrono::milliseconds(300), .times = 1});
    const std::string url = Url("/qor/test/slow.png");
    auto scene = BuildScene();
    scene.dispatcher->StartRoutine(scene.dispatcher->GetTexture2DFromURL(url));
    DestroyScene(scene);
    // The list is static and outlives the scene. If a stopped routine left its address in it,
    // every later request would take the picture for one on its way and wait for a download that
    // never ends.
    EXPECT_TRUE(DataDispatcher::CurrentlyDownloading.empty());

    auto next = BuildScene();
    next.dispatcher->StartRoutine(next.dispatcher->GetTexture2DFromURL(url));
    EXPECT_TRUE(FramesUntil([&] { return DataDispatcher::UltimateHeadshotLookup.count(url) > 0; }));
}

TEST_F(DataDispatcherTest, MatchFeedAsksHeadshotsOfNamedCandidatesAndBothLogosEvenWithoutCodes) {
    WriteContent("qor/shared/logos/esp_rvl_dark.png", datatest::PngOf(2, 2));
    WriteContent("qor/shared/logos/esp_mnt_dark.png", datatest::PngOf(2, 2));
    auto scene = BuildScene();
    std::vector<std::string> asked;
    scene.dispatcher->ImageReady.Add([&](const std::string& url) { asked.push_back(url); });
    int feeds = 0;
    scene.dispatcher->TargetDataModelReceived.Add([&](const auto&) { ++feeds; });

    const std::string named = Url("/qor/test/p1.png");
    // Game a has one named candidate and one without a name, whose picture must not be asked for
    // although it has an address. Game b has no metaData at all, so both of its team codes are
    // empty.
    scene.dispatcher->OnMessageReceived(R"({"targets":[
        {"targetName":"a","metaData":{"homeTeam":"RVL","awayTeam":"MNT"},"responses":[
            {"metaData":{"playerName":"Ana","playerImage":")" + named + R"("}},
            {"metaData":{"playerName":"","playerImage":")" + Url("/qor/test/empty.png") + R"("}}]},
        {"targetName":"b","responses":[]}]})");
    EXPECT_EQ(feeds, 1);

    // Failed downloads leave the list as well, so it becomes empty although several of these files
    // are not on the server.
    ASSERT_TRUE(FramesUntil([&] { return DataDispatcher::CurrentlyDownloading.empty(); }));
    EXPECT_EQ(server->RequestCount("/qor/test/p1.png"), 1);
    EXPECT_EQ(server->RequestCount("/qor/test/empty.png"), 0);
    // The team code is put into the file name in lower case: "RVL" becomes esp_rvl_dark.png. An
    // empty code leaves two underscores side by side.
    EXPECT_EQ(server->RequestCount("/qor/shared/logos/esp_rvl_dark.png"), 1);
    EXPECT_EQ(server->RequestCount("/qor/shared/logos/esp_mnt_dark.png"), 1);
    // Both sides of the game without codes ask for the same address: one download.
    EXPECT_EQ(server->RequestCount("/qor/shared/logos/esp__dark.png"), 1);
    EXPECT_TRUE(DataDispatcher::UltimateHeadshotLookup.count(Url("/qor/shared/logos/esp__dark.png")));
    // No configuration yet: the multiple-winners icon falls back to the loading picture.
    EXPECT_EQ(server->RequestCount("/ivh/shared/ivh_stg/images/frost_predictor/team_loading.png"), 1);
}

TEST_F(DataDispatcherTest, ALongListFetchesThePicturesAtItsEndsAndTheRestWhenACardAsks) {
    // 40 named candidates: the first and last kPicturesAhead come with the feed.
    const size_t n = 40, ahead = DataDispatcher::kPicturesAhead;
    std::string responses;
    for (size_t i = 0; i < n; ++i)
        responses += std::string(i ? "," : "") + R"({"metaData":{"playerName":"P)" + std::to_string(i) +
                     R"(","playerImage":")" + Url("/qor/test/p" + std::to_string(i) + ".png") + R"("}})";
    auto scene = BuildScene();
    scene.dispatcher->OnMessageReceived(R"({"targets":[{"targetName":"a","responses":[)" + responses + "]}]}");
    ASSERT_TRUE(FramesUntil([&] { return DataDispatcher::CurrentlyDownloading.empty(); }));
    for (size_t i = 0; i < n; ++i) {
        // The second half picks the last ones: if kPicturesAhead were 8, the early pictures would
        // be 0 to 7 and 32 to 39, since 32 + 8 reaches 40.
        const bool early = i < ahead || i + ahead >= n;
        EXPECT_EQ(server->RequestCount("/qor/test/p" + std::to_string(i) + ".png"), early ? 1 : 0) << i;
    }

    // A card that comes to show a far candidate asks for it once, however often it asks.
    const std::string far = Url("/qor/test/p20.png");
    // The second call meets the download in progress and the one after the wait meets the cached
    // picture; neither may lead to a request. p20 lies outside both ends only while kPicturesAhead
    // is below 20.
    scene.dispatcher->RequestImage(far);
    scene.dispatcher->RequestImage(far);
    ASSERT_TRUE(FramesUntil([&] { return DataDispatcher::UltimateHeadshotLookup.count(far) > 0; }));
    scene.dispatcher->RequestImage(far);
    FramesFor(0.1);
    EXPECT_EQ(server->RequestCount("/qor/test/p20.png"), 1);
}

TEST_F(DataDispatcherTest, SeasonFeedAsksWhiteLogosOnlyForGamesWithACode) {
    auto scene = BuildScene();
    int feeds = 0;
    scene.dispatcher->PotsDataModelReceived.Add([&](const auto&) { ++feeds; });
    // q1 has no code on either side and asks for no logo. q2 has only an away code, but that is
    // enough for both of its sides to be asked for, the home one with an empty code.
    scene.dispatcher->OnPotsMessageReceived(R"({"targets":[
        {"targetName":"q1","responses":[]},
        {"targetName":"q2","metaData":{"awayTeam":"SRN"},"responses":[]}]})");
    EXPECT_EQ(feeds, 1);
    ASSERT_TRUE(FramesUntil([&] { return DataDispatcher::CurrentlyDownloading.empty(); }));

    int logoRequests = 0;
    // Adding up everything under the logo path also catches an address that the checks below do
    // not name, such as a dark logo.
    for (const auto& [path, n] : server->RequestCounts())
        if (path.rfind("/qor/shared/logos/", 0) == 0) logoRequests += n;
    EXPECT_EQ(logoRequests, 2);
    EXPECT_EQ(server->RequestCount("/qor/shared/logos/esp_srn_white.png"), 1);
    EXPECT_EQ(server->RequestCount("/qor/shared/logos/esp__white.png"), 1);
    EXPECT_TRUE(log.Contains("/qor/shared/logos/esp_srn_white.png"));  // the away logo, host left out
    // The season feed fetches the multiple-winners icon without any configuration, where the match
    // feed above asks for the loading picture.
    EXPECT_EQ(server->RequestCount("/ivh/shared/ivh_stg/images/frost_predictor/multiple_winners.png"), 1);
}

TEST_F(DataDispatcherTest, CacheTagChangeEmptiesHeadshotsOnce) {
    auto scene = BuildScene();
    int ready = 0;
    scene.config->ConfigReady.Add([&] { ++ready; });
    const auto headshot = DataDispatcher::HeadshotEntry("https://x/a.png");

    // First configuration: no tag on the device yet.
    ASSERT_TRUE(Storage().SaveText(headshot, "old picture").ok());
    scene.dispatcher->OnConfigReceived(datatest::ConfigText(true, "v1"));
    EXPECT_TRUE(log.Contains("Creating CRC for cache"));
    EXPECT_EQ(Storage().LoadText("crc").value(), "v1");
    // Without an earlier tag there is nothing to compare, so the tag is stored and pictures
    // already on the device stay.
    EXPECT_TRUE(Storage().Exists(headshot));

    // A new tag: emptied once.
    log.Clear();
    scene.dispatcher->OnConfigReceived(datatest::ConfigText(true, "v2"));
    EXPECT_EQ(log.Count("Update Cache"), 1);
    EXPECT_FALSE(Storage().DirectoryExists("headshots"));
    // The new tag has to be stored along with the emptying; otherwise the next start would see a
    // change again and empty the cache once more.
    EXPECT_EQ(Storage().LoadText("crc").value(), "v2");

    // The same tag again (the next start): nothing.
    ASSERT_TRUE(Storage().SaveText(headshot, "new picture").ok());
    log.Clear();
    scene.dispatcher->OnConfigReceived(datatest::ConfigText(true, "v2"));
    EXPECT_FALSE(log.Contains("Update Cache"));
    EXPECT_FALSE(log.Contains("Creating CRC for cache"));
    EXPECT_TRUE(Storage().Exists(headshot));
    // All three configurations were announced, whatever happened to the cache.
    EXPECT_EQ(ready, 3);
    EXPECT_EQ(scene.config->Model().global.crc, "v2");
}

TEST_F(DataDispatcherTest, CacheOffDeletesHeadshotsOnEveryConfiguration) {
    auto scene = BuildScene();
    const auto headshot = DataDispatcher::HeadshotEntry("https://x/a.png");
    // The picture is put back before the second pass. With the same tag "v1" both times, only the
    // switched-off cache can be the reason for the second deletion.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Storage().SaveText(headshot, "picture").ok());
        scene.dispatcher->OnConfigReceived(datatest::ConfigText(false, "v1"));
        EXPECT_FALSE(Storage().DirectoryExists("headshots")) << i;
    }
    // No tag is stored while the cache is off, so the first configuration that turns it on is
    // treated as the first one.
    EXPECT_FALSE(Storage().Exists("crc"));
}

TEST_F(DataDispatcherTest, ConfigurationWithoutADocumentKeepsThePreviousOneAndAnnouncesNothing) {
    auto scene = BuildScene();
    int ready = 0;
    scene.config->ConfigReady.Add([&] { ++ready; });
    scene.dispatcher->OnConfigReceived(datatest::ConfigText(true, "v1"));
    ASSERT_EQ(ready, 1);
    // A stored picture shows whether an unreadable configuration touches the cache.
    ASSERT_TRUE(Storage().SaveText(DataDispatcher::HeadshotEntry("https://x/a.png"), "p").ok());

    // No text, blanks only, and broken JSON all count as no document, and each logs the line once.
    for (const char* text : {"", "   ", "{not json"}) {
        log.Clear();
        scene.dispatcher->OnConfigReceived(text);
        EXPECT_EQ(log.Count("Model is null"), 1) << "'" << text << "'";
    }
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(scene.config->ConfigModel.has_value());
    // The earlier document stays in use as a whole, so the scene goes on with the settings it had.
    EXPECT_EQ(scene.config->ConfigModel->global.crc, "v1");
    EXPECT_TRUE(Storage().DirectoryExists("headshots"));
}

TEST_F(DataDispatcherTest, SeasonPicturesArriveTogetherOrNotAtAll) {
    WriteContent("qor/test/bg.png", datatest::PngOf(6, 4));
    WriteContent("qor/test/instructions.png", datatest::PngOf(3, 2));
    auto scene = BuildScene();
    int events = 0;
    // The order is fixed: the background first, then the instructions. The different widths, 6 and
    // 3, would reveal a swap.
    std::array<engine::TexturePtr, 2> got;
    scene.dispatcher->BgDownloaded.Add([&](const auto& pictures) {
        ++events;
        got = pictures;
    });
    auto& d = *scene.dispatcher;
    auto done = d.StartRoutine(d.GetBgAndInstructionsTexture2DFromURL(Url("/qor/test/bg.png"),
                                                                     Url("/qor/test/instructions.png")));
    // The wait is for the end of the routine and not for the event, because a failing pair raises
    // none.
    ASSERT_TRUE(FramesUntil([&] { return !d.IsRoutineRunning(done); }));
    ASSERT_EQ(events, 1);
    EXPECT_EQ(got[0]->width, 6);
    EXPECT_EQ(got[1]->width, 3);
    EXPECT_EQ(got[0]->wrap, engine::WrapMode::Clamp);
    EXPECT_EQ(got[1]->wrap, engine::WrapMode::Clamp);

    // Each side fails once with a missing file and once with an empty address, while the other
    // side is a picture that loads.
    const std::pair<std::string, std::string> failing[] = {
        {Url("/qor/test/none.png"), Url("/qor/test/instructions.png")},
        {Url("/qor/test/bg.png"), Url("/qor/test/none.png")},
        {"", Url("/qor/test/instructions.png")},
        {Url("/qor/test/bg.png"), ""},
    };
    for (const auto& [bg, instructions] : failing) {
        auto id = d.StartRoutine(d.GetBgAndInstructionsTexture2DFromURL(bg, instructions));
        ASSERT_TRUE(FramesUntil([&] { return !d.IsRoutineRunning(id); }));
    }
    // Still the one event from the good pair: a single picture is never handed on without the
    // other.
    EXPECT_EQ(events, 1);
}

}  // namespace
