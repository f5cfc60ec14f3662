// Server records, the time rule and the signing rule: pure functions, no server.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/formats/Json.h"
#include "module/data/GameState.h"
#include "module/data/LeaderboardModel.h"
#include "module/data/RequestSignature.h"
#include "module/data/TargetsDataModel.h"
#include "module/data/UserHistory.h"
#include "module/data/UserModel.h"
#include "module/data/UserPrizes.h"

#include "DataFixture.h"

namespace {

using qorvote::GameState;
using qorvote::GameStateAt;

// Parses literal JSON into the data records, checks how start, end and current time become a game
// state, and checks how requests are signed. Most tests are plain calls on literals. The two that
// depend on the current time set up engine::Device on a temporary folder and pin its wall clock,
// then return to real time, reset the device and remove the folder, so no pinned time reaches a
// later test. Record times are in milliseconds while the clock gives whole seconds, and the signed
// timestamp is those seconds as text.
TEST(TargetsDataModelTest, ReadsEveryFieldAndIgnoresUnknownKeys) {
    auto parsed = engine::json::Parse<qorvote::TargetsDataModel>(R"({
        "extra": [1, 2],
        "targets": [{
            "targetName": "Matchday 7", "startTime": 1700000000000, "endTime": 1700003600000.5,
            "unknown": {"deep": true},
            "metaData": {"homeTeam": "RVL", "awayTeam": "MNT", "gameId": "md07", "title": "t", "correct": true},
            "responses": [
                {"response": "r1", "votes": 12, "metaData": {"playerName": "Ana", "playerId": "p1",
                 "playerNumber": "10", "playerImage": "https://x/p1.png", "playerPosition": "FW",
                 "playerEnabled": true, "correct": true, "shoeSize": 44}},
                {"response": "r2", "votes": 0, "metaData": {"playerId": "p2"}}
            ]}]})");
    // The keys extra, unknown and shoeSize sit at three different depths, so a successful parse
    // shows that unknown keys are skipped at each of them. The check must come first, since
    // value() is read right after it.
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    ASSERT_EQ(parsed.value().targets.size(), 1u);
    const auto& game = parsed.value().targets[0];
    EXPECT_EQ(game.targetName, "Matchday 7");
    EXPECT_DOUBLE_EQ(game.startTime, 1700000000000.0);
    // The half millisecond shows that the time is kept as a floating-point number and not cut to
    // an integer.
    EXPECT_DOUBLE_EQ(game.endTime, 1700003600000.5);
    EXPECT_EQ(game.metaData.homeTeam, "RVL");
    EXPECT_EQ(game.metaData.awayTeam, "MNT");
    EXPECT_EQ(game.metaData.gameId, "md07");
    ASSERT_EQ(game.responses.size(), 2u);
    const auto& ana = game.responses[0];
    EXPECT_EQ(ana.response, "r1");
    EXPECT_EQ(ana.votes, 12);
    EXPECT_EQ(ana.metaData.playerName, "Ana");
    EXPECT_EQ(ana.metaData.playerNumber, "10");
    EXPECT_EQ(ana.metaData.playerImage, "https://x/p1.png");
    EXPECT_EQ(ana.metaData.playerPosition, "FW");
    EXPECT_TRUE(ana.metaData.playerEnabled);
    // A candidate without a name is an empty slot; not enabled unless it says so.
    EXPECT_EQ(game.responses[1].metaData.playerName, "");
    // The second candidate gives only a playerId, so its other fields show the initial values.
    EXPECT_FALSE(game.responses[1].metaData.playerEnabled);
}

TEST(TargetsDataModelTest, MissingKeysKeepTheirInitialValues) {
    auto noTargets = engine::json::Parse<qorvote::TargetsDataModel>(R"({"games": []})");
    ASSERT_TRUE(noTargets.ok());
    // A document without targets is not a parse error. It gives an empty list, so a caller has to
    // check for emptiness as well as for success.
    EXPECT_TRUE(noTargets.value().targets.empty());

    auto bare = engine::json::Parse<qorvote::TargetsDataModel>(R"({"targets": [{"targetName": "x"}]})");
    ASSERT_TRUE(bare.ok());
    const auto& game = bare.value().targets.at(0);
    EXPECT_EQ(game.metaData.homeTeam, "");
    EXPECT_EQ(game.metaData.awayTeam, "");
    EXPECT_TRUE(game.responses.empty());
    // A missing start time reads as 0, which cannot be told apart from a time of 0 in the
    // document.
    EXPECT_EQ(game.startTime, 0);
}

TEST(UserRecordsTest, SameNamesInDifferentRecordsReadTheirOwnKeys) {
    auto score = engine::json::Parse<qorvote::UserModel>(R"({"scores": [{"targetName": "Overall", "score": 3,
        "users": [{"userName": "u", "userEmail": "u@x", "sessionId": "s", "score": {"score": 42, "valid": true}}]}]})");
    ASSERT_TRUE(score.ok());
    // The name score occurs at three levels here: 3 on the scores entry, an object on the user,
    // and 42 inside that object. Reading the wrong level would give 3.
    EXPECT_EQ(score.value().scores.at(0).users.at(0).score.score, 42);

    auto history = engine::json::Parse<qorvote::UserHistory::UserHistoryModel>(
        R"({"scores": [{"targetName": "Matchday 2", "input": "r7", "valid": true,
            "users": [{"userName": "u", "bold": true, "score": {"input": "r7", "score": 5}}]}]})");
    ASSERT_TRUE(history.ok());
    EXPECT_EQ(history.value().scores.at(0).targetName, "Matchday 2");
    EXPECT_EQ(history.value().scores.at(0).input, "r7");
    EXPECT_TRUE(history.value().scores.at(0).users.at(0).bold);
    // The same input stands on the game and inside the user's score, and both are filled
    // independently.
    EXPECT_EQ(history.value().scores.at(0).users.at(0).score.input, "r7");

    auto prize = engine::json::Parse<qorvote::UserPrizes>(
        R"({"target": "Matchday 2", "prizeUrl": "https://x/p.png", "prizeClickthroughUrl": "NOOP"})");
    ASSERT_TRUE(prize.ok());
    EXPECT_EQ(prize.value().target, "Matchday 2");
    // NOOP is kept as plain text; parsing gives it no special meaning.
    EXPECT_EQ(prize.value().prizeClickthroughUrl, "NOOP");

    auto board = engine::json::Parse<qorvote::LeaderboardModel>(R"({"scores": [{"targetName": "Overall",
        "users": [{"userName": "a", "bold": true, "sessionId": "s1", "score": {"score": 9, "targetName": "Overall"}},
                  {"userName": "b", "score": {"score": 4}}]}]})");
    ASSERT_TRUE(board.ok());
    const auto& rows = board.value().scores.at(0).users;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].userName, "a");
    EXPECT_TRUE(rows[0].bold);
    EXPECT_EQ(rows[0].score.score, 9);
    // The second row leaves out bold, which then stays false.
    EXPECT_FALSE(rows[1].bold);
}

TEST(GameStateTest, UpcomingLiveOverByTheStrictRule) {
    // The bounds are in milliseconds and the cases in seconds, so they differ by a factor of 1000.
    // Upcoming means before the start, and Live means strictly between the two bounds. At
    // 1'700'000'000 s the time equals the start, so neither holds and the result is Over, although
    // one second later the game is Live.
    const double start = 1'700'000'000'000.0, end = 1'700'003'600'000.0;
    struct Case {
        int32_t now;
        GameState expected;
    } cases[] = {
        {1'699'999'999, GameState::Upcoming},
        {1'700'000'000, GameState::Over},  // the exact second of the start
        {1'700'000'001, GameState::Live},
        {1'700'003'599, GameState::Live},
        {1'700'003'600, GameState::Over},  // the exact second of the end
        {1'700'003'601, GameState::Over},
    };
    // The streamed time names the failing case.
    for (const auto& c : cases) EXPECT_EQ(GameStateAt(start, end, c.now), c.expected) << c.now;

    // Fractions of a second are not rounded away: a start at .5 s is upcoming at the whole second
    // before it and live at the one after.
    EXPECT_EQ(GameStateAt(1'700'000'000'500.0, end, 1'700'000'000), GameState::Upcoming);
    // The start lies at 1'700'000'000.5 s, so the two whole seconds around it are each half a
    // second away. Cutting the start to whole seconds would make the first of them an exact hit
    // and give Over.
    EXPECT_EQ(GameStateAt(1'700'000'000'500.0, end, 1'700'000'001), GameState::Live);
}

TEST(GameStateTest, NowComesFromTheWallClock) {
    engine::DeviceSetup setup;
    setup.dataFolder = std::filesystem::temp_directory_path() / "qv-data-now";
    engine::Device::Setup(setup);
    engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(1'700'000'001));
    EXPECT_EQ(qorvote::NowSeconds(), 1'700'000'001);
    // The timestamp is the same number of seconds as decimal text, without milliseconds or a
    // fraction.
    EXPECT_EQ(qorvote::RequestTimestamp(), "1700000001");
    qorvote::targets game;
    game.startTime = 1'700'000'000'000.0;
    game.endTime = 1'700'000'100'000.0;
    // This overload takes the bounds from the record. The pinned time is one second after the
    // start and 99 seconds before the end, so the game is Live.
    EXPECT_EQ(GameStateAt(game, qorvote::NowSeconds()), GameState::Live);
    engine::Device::WallClock().UseRealTime();
    engine::Device::Reset();
    std::filesystem::remove_all(setup.dataFolder);
}

TEST(RequestSignatureTest, ValuesThenKeyThenTsHashedAsLowerHex) {
    // SHA-512("abc"), the standard test vector.
    EXPECT_EQ(qorvote::SignValues({"a"}, "b", "c"),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");

    const std::string email = "fan+1&co@example.org", key = "K3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK3yK";
    const std::string sign = qorvote::SignValues({email, "true"}, key, "1700000000");
    // The email is signed as typed, not in its escaped form, and the answer as the word true.
    // Whoever verifies the signature has to build exactly the same text.
    EXPECT_EQ(sign, testsupport::Sha512Hex(email + "true" + key + "1700000000"));
    // SHA-512 gives 64 bytes, and each is written as two hex digits.
    EXPECT_EQ(sign.size(), 128u);
    // Changing only the answer has to change the signature.
    EXPECT_NE(sign, qorvote::SignValues({email, "false"}, key, "1700000000"));
    // The number of values is free, and they are joined in the order given: 1 to 8, then the key,
    // then 9.
    EXPECT_EQ(qorvote::SignValues({"1", "2", "3", "4", "5", "6", "7", "8"}, key, "9"),
              testsupport::Sha512Hex("12345678" + key + "9"));
    // Non-ASCII text is signed as its UTF-8 bytes.
    EXPECT_EQ(qorvote::GetSHA512_Managed("Iñaki"), testsupport::Sha512Hex("Iñaki"));
}

TEST(RequestSignatureTest, OneTimestampGoesIntoBothTheTextAndTheStamp) {
    engine::DeviceSetup setup;
    setup.dataFolder = std::filesystem::temp_directory_path() / "qv-data-stamp";
    engine::Device::Setup(setup);
    engine::Device::WallClock().Set(engine::WallClock::FromUnixSeconds(1'712'345'678));
    // The caller passes no time; SignRequest takes it from the clock and returns it with the hash.
    // The ts that is sent must be the one that was hashed. With two separate readings the second
    // could change in between, and the signature would no longer match.
    auto stamp = qorvote::SignRequest({"id-1", "Matchday 3"}, "key");
    EXPECT_EQ(stamp.ts, "1712345678");
    EXPECT_EQ(stamp.sign, testsupport::Sha512Hex("id-1Matchday 3key1712345678"));
    engine::Device::WallClock().UseRealTime();
    engine::Device::Reset();
    std::filesystem::remove_all(setup.dataFolder);
}

TEST(RequestSignatureTest, TheStampEndsTheQueryOrStartsOne) {
    const qorvote::RequestStamp stamp{"1712345678", "ab12"};
    // An address without a query gets a question mark before ts; one that already has a query is
    // continued with an ampersand.
    EXPECT_EQ(qorvote::WithStamp("https://h/score", stamp), "https://h/score?ts=1712345678&sign=ab12");
    // The existing query is copied as it stands: a%40b is not escaped a second time.
    EXPECT_EQ(qorvote::WithStamp("https://h/history?email=a%40b", stamp),
              "https://h/history?email=a%40b&ts=1712345678&sign=ab12");
}

}  // namespace
