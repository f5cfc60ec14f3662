// The game server over real HTTP(S): signatures, votes, the feed, history, prizes, consent and
// leaderboards.
#include <gtest/gtest.h>
#include <simdjson.h>

#include "TestServer.h"

namespace {

using devtest::Sha512Hex;
using devtest::TestServer;

// Percent-encodes a value for a query string, so "a&b+c" travels as a%26b%2Bc. Only the URL gets
// this form: the signatures in these tests are made over the raw value, and mixing the two up
// gives a signature mismatch.
std::string Enc(const std::string& s) { return httplib::detail::encode_query_param(s); }

// The module's exact layout: one space after the colon that follows "user", "score" inside "user".
// `scoreBesideUser`: the older shape, with "score" next to "user".
std::string VoteBody(const std::string& name, const std::string& email, const std::string& session,
                     const std::string& input, const std::string& target, bool valid,
                     bool scoreBesideUser = false) {
    // The JSON is joined by hand so that its exact spacing is under the test's control. Nothing is
    // escaped, so a quote or backslash in an argument would break the document.
    const std::string score = "\"score\":{\"input\":\"" + input + "\",\"targetName\":\"" + target +
                              "\",\"valid\":" + (valid ? "true" : "false") + "}";
    // Left without its closing brace on purpose: the two returns below decide whether the score
    // goes in before that brace or after it.
    const std::string user = "{\"userName\":\"" + name + "\",\"userEmail\":\"" + email +
                             "\",\"sessionId\":\"" + session + "\"";
    // Gives {"user": {...},"score":{...}}, while the normal return gives {"user":
    // {...,"score":{...}}}. The server refuses the first shape with 400.
    if (scoreBesideUser) return "{\"user\": " + user + "}," + score + "}";
    return "{\"user\": " + user + "," + score + "}}";
}

// The defaults form a vote the server accepts when it is signed with the match key at the current
// time: a known candidate in the game that is live on the test clock. Tests change single fields
// from there, so a refusal can be traced to that one change.
struct Vote {
    std::string name = "Fan One", email = "fan1@test.example", session = "device-1";
    std::string input = "rvl-10", target = "Matchday 3";
    bool valid = true;
    bool scoreBesideUser = false;
};

// Sends `v`, but signs the fields of `signedAs` when one is given, which plays a body changed
// after signing. The same `ts` goes into the signature and the URL; `path` and `key` must belong
// together, as match and season votes have their own.
httplib::Result PostVote(TestServer& t, const Vote& v, const std::string& key, int64_t ts,
                         const std::string& path = "/argame2/frostwings/score",
                         const Vote* signedAs = nullptr) {
    const Vote& s = signedAs ? *signedAs : v;
    std::string sign = Sha512Hex(s.name + s.email + s.session + s.input + s.target + key + std::to_string(ts));
    return t.Client()->Post((path + "?ts=" + std::to_string(ts) + "&sign=" + sign).c_str(),
                            VoteBody(v.name, v.email, v.session, v.input, v.target, v.valid, v.scoreBesideUser),
                            "application/json");
}

// The element points into the parser's memory, so the parser must outlive it and must not parse
// again while it is in use. The text itself may be a temporary. Malformed text throws at the
// conversion to an element.
simdjson::dom::element ParseJson(simdjson::dom::parser& p, const std::string& text) {
    return p.parse(text);
}

// Votes of one response of one target in a feed text; -1 when absent.
int64_t VotesIn(const std::string& feed, const std::string& target, const std::string& response) {
    // A parser of its own, so a call here leaves elements that the caller still holds from another
    // parser intact.
    simdjson::dom::parser p;
    for (auto t : ParseJson(p, feed)["targets"].get_array()) {
        if (std::string_view(t["targetName"]) != target) continue;
        for (auto r : t["responses"].get_array())
            if (std::string_view(r["response"]) == response) return int64_t(r["votes"]);
    }
    // -1 keeps a missing target or response apart from one with no votes yet, which gives 0.
    return -1;
}

// Fetches the feed anew on each call, so counts taken before and after a vote can be compared.
// EXPECT is used because ASSERT needs a function returning void; on a failed request the empty
// string then makes the parse throw.
std::string Feed(TestServer& t) {
    auto res = t.Client()->Get("/ivh/shared/ivh_stg/Unity/temp/IVHSTG_target_test.json");
    EXPECT_TRUE(res);
    return res ? res->body : std::string();
}

TEST(GameServerSigning, SignedGetsAcceptTheIndependentSignatureAndRefuseAChangedField) {
    // The signatures are built here from the raw fields, then each refused case departs from a
    // good request in one respect.
    TestServer t(true, "sign");
    const std::string email = "laia@fans.example", orbi = "u-1001", ts = std::to_string(t.Now());
    const std::string key = t.keys.data;
    struct Case {
        const char* what;
        std::string url;
        int status;
    };
    // Score and history sign the same text, e-mail + key + ts, so one signature serves both. The
    // prize request signs orbiId + target + key + ts instead.
    std::string scoreSign = Sha512Hex(email + key + ts);
    std::string prizeSign = Sha512Hex(orbi + "Matchday 1" + key + ts);
    std::string upperSign = scoreSign;
    // toupper needs a value in the range of unsigned char, hence the cast. The result is the same
    // digest in other letters, which the server must refuse because it compares the hex text
    // exactly.
    for (char& ch : upperSign) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // A signature that does not match gives 403, while a missing one gives 400. In "other ts" only
    // the URL moves one second on; the signature still covers the old time.
    const Case cases[] = {
        {"score", "/argame2/frostwings/score?email=" + Enc(email) + "&ts=" + ts + "&sign=" + scoreSign, 200},
        {"history", "/argame2/frostwings/history?email=" + Enc(email) + "&ts=" + ts + "&sign=" + scoreSign, 200},
        {"prize", "/argame2/frostwings/prizes?orbiId=" + orbi + "&target=" + Enc("Matchday 1") + "&ts=" + ts +
                      "&sign=" + prizeSign, 200},
        {"score, other e-mail", "/argame2/frostwings/score?email=" + Enc("jon@fans.example") + "&ts=" + ts +
                                    "&sign=" + scoreSign, 403},
        {"score, other ts", "/argame2/frostwings/score?email=" + Enc(email) + "&ts=" +
                                std::to_string(t.Now() + 1) + "&sign=" + scoreSign, 403},
        {"score, upper-case sign", "/argame2/frostwings/score?email=" + Enc(email) + "&ts=" + ts +
                                       "&sign=" + upperSign, 403},
        {"score signed with the vote key", "/argame2/frostwings/score?email=" + Enc(email) + "&ts=" + ts +
                                               "&sign=" + Sha512Hex(email + t.keys.matchVote + ts), 403},
        {"history, no sign", "/argame2/frostwings/history?email=" + Enc(email) + "&ts=" + ts, 400},
        {"prize, other target", "/argame2/frostwings/prizes?orbiId=" + orbi + "&target=" +
                                    Enc("Matchday 2") + "&ts=" + ts + "&sign=" + prizeSign, 403},
    };
    for (const auto& c : cases) {
        auto res = t.Client()->Get(c.url.c_str());
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
    }
}

TEST(GameServerSigning, AnEmailWithAmpersandAndPlusIsSignedUnencoded) {
    TestServer t(false, "amp");
    // Sent raw, the "&" would end the parameter and the "+" could be read as a space. The server
    // has to decode the query first and check the signature over the decoded address.
    const std::string email = "a&b+c@test.example", ts = std::to_string(t.Now());
    auto res = t.Client()->Get(("/argame2/frostwings/score?email=" + Enc(email) + "&ts=" + ts +
                                "&sign=" + Sha512Hex(email + t.keys.data + ts)).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    simdjson::dom::parser p;
    auto users = ParseJson(p, res->body)["scores"].at(0)["users"].at(0);
    EXPECT_EQ(std::string_view(users["userEmail"]), email);
}

TEST(GameServerVotes, AStoredVoteIsListedCountedInTheFeedAndReplacedByTheSameUsersNextVote) {
    TestServer t(true, "vote");
    // Counts are compared with a baseline, since the feed may already hold votes. The check that
    // follows rules out -1, with which "one more" would mean nothing.
    int64_t before10 = VotesIn(Feed(t), "Matchday 3", "rvl-10");
    int64_t before08 = VotesIn(Feed(t), "Matchday 3", "rvl-08");
    ASSERT_GE(before10, 0);

    Vote v;
    auto res = PostVote(t, v, t.keys.matchVote, t.Now());
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(VotesIn(Feed(t), "Matchday 3", "rvl-10"), before10 + 1);

    auto votes = t.server->Votes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].kind, "match");
    EXPECT_EQ(votes[0].userEmail, v.email);
    EXPECT_EQ(votes[0].target, "Matchday 3");
    EXPECT_EQ(votes[0].input, "rvl-10");
    EXPECT_TRUE(votes[0].valid);
    EXPECT_EQ(votes[0].ts, t.Now());
    // `ts` is the signed time in seconds, `receivedMs` the time of arrival in milliseconds. The
    // exact match needs the test clock to stand still between the vote and this line.
    EXPECT_EQ(votes[0].receivedMs, t.Now() * 1000);
    EXPECT_NE(t.server->ReceivedJson().find("\"input\":\"rvl-10\""), std::string::npos);

    Vote again = v;
    again.input = "rvl-08";
    again.valid = false;
    // Five seconds newer than the first vote, so it may replace it; an older time would be
    // answered with 409.
    res = PostVote(t, again, t.keys.matchVote, t.Now() + 5);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    votes = t.server->Votes();
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].input, "rvl-08");
    EXPECT_FALSE(votes[0].valid);
    std::string feed = Feed(t);
    // The user's vote has moved, not been added: rvl-10 is back at its baseline and rvl-08 is one
    // up. It counts although `valid` is false.
    EXPECT_EQ(VotesIn(feed, "Matchday 3", "rvl-10"), before10);
    EXPECT_EQ(VotesIn(feed, "Matchday 3", "rvl-08"), before08 + 1);

    // The user's history answers what was stored.
    std::string ts = std::to_string(t.Now());
    // History is a read, so it is signed with the data key and not with the key the vote was sent
    // with.
    auto history = t.Client()->Get(("/argame2/frostwings/history?email=" + Enc(v.email) + "&ts=" + ts +
                                    "&sign=" + Sha512Hex(v.email + t.keys.data + ts)).c_str());
    ASSERT_TRUE(history);
    simdjson::dom::parser p;
    auto scores = ParseJson(p, history->body)["scores"].get_array();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(std::string_view(scores.at(0)["targetName"]), "Matchday 3");
    EXPECT_EQ(std::string_view(scores.at(0)["input"]), "rvl-08");
    EXPECT_EQ(std::string_view(scores.at(0)["users"].at(0)["sessionId"]), "device-1");
}

TEST(GameServerVotes, RefusedVotesAreNotStored) {
    TestServer t(false, "refuse");
    Vote v;
    Vote otherTarget = v;
    otherTarget.target = "Matchday 4";
    Vote otherInput = v;
    otherInput.input = "rvl-11";
    Vote unknownInput = v;
    unknownInput.input = "nobody";
    Vote finished = v;
    finished.target = "Matchday 1";
    Vote oldShape = v;
    oldShape.scoreBesideUser = true;
    Vote oldSeasonShape = oldShape;
    oldSeasonShape.target = "Player of the Season 2024-25";
    struct Case {
        const char* what;
        // A reference, so the Vote objects above must live as long as the table does.
        const Vote& sent;
        const Vote* signedAs;
        std::string key;
        std::string path;
        int status;
    };
    // The 403 rows fail on the signature. The rows below them are signed correctly for their path,
    // so their 400 or 409 must come from the checks on the body, the candidate or the game's
    // state.
    const Case cases[] = {
        {"target changed after signing", otherTarget, &v, t.keys.matchVote, "/argame2/frostwings/score", 403},
        {"input changed after signing", otherInput, &v, t.keys.matchVote, "/argame2/frostwings/score", 403},
        {"season key on the match path", v, nullptr, t.keys.seasonVote, "/argame2/frostwings/score", 403},
        {"data key on the match path", v, nullptr, t.keys.data, "/argame2/frostwings/score", 403},
        {"match key on the season path", v, nullptr, t.keys.matchVote, "/argame2/score", 403},
        {"not a candidate", unknownInput, nullptr, t.keys.matchVote, "/argame2/frostwings/score", 400},
        {"a finished game", finished, nullptr, t.keys.matchVote, "/argame2/frostwings/score", 409},
        {"score beside user", oldShape, nullptr, t.keys.matchVote, "/argame2/frostwings/score", 400},
        {"season vote, score beside user", oldSeasonShape, nullptr, t.keys.seasonVote, "/argame2/score", 400},
    };
    for (const auto& c : cases) {
        auto res = PostVote(t, c.sent, c.key, t.Now(), c.path, c.signedAs);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
    }
    // The answer is 400 and not 403: without a readable body there are no fields to check the
    // signature against.
    auto bad = t.Client()->Post(("/argame2/frostwings/score?ts=" + std::to_string(t.Now()) + "&sign=x").c_str(),
                                "not json", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_TRUE(t.server->Votes().empty());
}

TEST(GameServerVotes, SeasonVoteUsesTheSeasonKeyAndMovesTheSeasonFeed) {
    TestServer t(true, "season");
    auto feedText = [&] { return t.Client()->Get("/argame2/bramblers/questions?v=2")->body; };
    simdjson::dom::parser p;
    // Stays usable through the loop below because `p` parses nothing else; the later feed reads go
    // through the parser inside VotesIn.
    auto target = ParseJson(p, feedText())["targets"].at(0);
    EXPECT_EQ(std::string_view(target["metaData"]["gameId"]), "Player of the Season");
    // More candidates than the wheel has cards, each with a name to show.
    auto responses = target["responses"].get_array();
    EXPECT_GT(responses.size(), 12u);
    for (auto r : responses) EXPECT_FALSE(std::string_view(r["metaData"]["playerName"]).empty());
    std::string targetName = devtest::Str(target["targetName"]);
    int64_t before = VotesIn(feedText(), targetName, "rvl-06");

    Vote v;
    v.target = targetName;
    v.input = "rvl-06";
    // Season votes need both their own key and the path without the team segment. The match key on
    // this path is refused.
    auto res = PostVote(t, v, t.keys.seasonVote, t.Now(), "/argame2/score");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(VotesIn(feedText(), targetName, "rvl-06"), before + 1);
    ASSERT_EQ(t.server->Votes().size(), 1u);
    EXPECT_EQ(t.server->Votes()[0].kind, "season");
}

TEST(GameServerFeed, GamesAreFinishedLiveOrUpcomingByTheServerClock) {
    TestServer t(false, "feed");
    simdjson::dom::parser p;
    std::string feed = Feed(t);
    int64_t nowMs = t.Now() * 1000;
    int finished = 0, live = 0, upcoming = 0;
    for (auto g : ParseJson(p, feed)["targets"].get_array()) {
        // Feed times are in milliseconds, which a double holds exactly at this size. A game whose
        // end equals the current time counts as finished, and one whose start equals it still
        // counts as upcoming.
        double start = double(g["startTime"]), end = double(g["endTime"]);
        if (nowMs >= end) ++finished;
        else if (nowMs > start) ++live;
        else ++upcoming;
        EXPECT_LT(start, end);
    }
    EXPECT_GE(finished, 1);
    EXPECT_EQ(live, 1);
    EXPECT_GE(upcoming, 1);

    // The schedule is anchored: stepping the clock past the live game's end closes its vote.
    t.SetNow(t.Now() + 7 * 3600);
    // Signed with the stepped clock, so the time is fresh and the 409 can only come from the game
    // having ended.
    auto res = PostVote(t, Vote{}, t.keys.matchVote, t.Now());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
}

TEST(GameServerFeed, PlayerPicturesPointBackAtTheServer) {
    TestServer t(true, "pics");
    simdjson::dom::parser p;
    auto first = ParseJson(p, Feed(t))["targets"].at(0)["responses"].at(0)["metaData"];
    std::string image = devtest::Str(first["playerImage"]);
    // A starts-with test; the substr below relies on it to cut the base off and leave the path.
    ASSERT_EQ(image.rfind(t.server->BaseUrl(), 0), 0u) << image;
    auto res = t.Client()->Get(image.substr(t.server->BaseUrl().size()).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
}

TEST(GameServerConsent, AGoodConsentIsStoredAndAChangedStateIsRefused) {
    TestServer t(true, "consent");
    const std::string email = "fan+1@test.example", ts = std::to_string(t.Now());
    // Covers the state as the text "true", so sending "false" with the same signature must fail.
    // The refused request goes first, so the empty list after it proves that nothing was stored.
    std::string sign = Sha512Hex(email + "true" + t.keys.data + ts);
    auto post = [&](const std::string& state) {
        return t.Client()->Post(("/argame2/frostwings/visibility?state=" + state + "&ts=" + ts + "&sign=" +
                                 sign + "&email=" + Enc(email)).c_str(),
                                "", "application/json");
    };
    auto res = post("false");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_TRUE(t.server->Consents().empty());
    res = post("true");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto consents = t.server->Consents();
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_EQ(consents[0].email, email);
    EXPECT_TRUE(consents[0].state);
    EXPECT_NE(t.server->ReceivedJson().find("\"consents\":[{\"email\":\"fan+1@test.example\""),
              std::string::npos);
}

TEST(GameServerLeaderboard, TheRequestersRowIsBoldAndHiddenUsersStayHidden) {
    TestServer t(false, "board");
    auto res = t.Client()->Get(("/argame2/scores/leaderboard/Overall?userEmail=" + Enc("jon@fans.example")).c_str());
    ASSERT_TRUE(res);
    simdjson::dom::parser p;
    auto board = ParseJson(p, res->body)["scores"].at(0);
    EXPECT_EQ(std::string_view(board["targetName"]), "Overall");
    int bold = 0;
    // Starts at the maximum so the first row passes; after that each score may equal the one
    // before but not exceed it.
    int64_t previous = INT64_MAX;
    for (auto u : board["users"].get_array()) {
        if (bool(u["bold"])) {
            ++bold;
            EXPECT_EQ(std::string_view(u["userName"]), "Jon Arana");
        }
        EXPECT_NE(std::string_view(u["userName"]), "Mikel");  // did not agree to share
        int64_t score = int64_t(u["score"]["score"]);
        EXPECT_LE(score, previous);
        previous = score;
    }
    EXPECT_EQ(bold, 1);
}

}  // namespace

namespace {

// Replayed, stale, future and oversized writes: each ends refused, with the newer record kept.
TEST(GameServerHardening, AnOlderVoteOrConsentNeverTakesThePlaceOfANewerOne) {
    TestServer t(false, "replay");
    const int64_t now = t.Now();
    Vote newer;
    newer.input = "rvl-10";
    Vote older = newer;
    older.input = "rvl-08";
    auto first = PostVote(t, newer, t.keys.matchVote, now);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    auto replay = PostVote(t, older, t.keys.matchVote, now - 60);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 409);
    // Only a time earlier than the stored one is refused; an equal one replaces the vote.
    auto sameSecond = PostVote(t, older, t.keys.matchVote, now);  // a change of mind in the same second
    ASSERT_TRUE(sameSecond);
    EXPECT_EQ(sameSecond->status, 200);
    ASSERT_EQ(t.server->Votes().size(), 1u);
    EXPECT_EQ(t.server->Votes()[0].input, "rvl-08");

    // The fan who does not share opts in, then out; the old opt-in replayed must not bring them back.
    const std::string email = "mikel@fans.example";
    auto consent = [&](const std::string& state, int64_t ts) {
        std::string sign = Sha512Hex(email + state + t.keys.data + std::to_string(ts));
        auto res = t.Client()->Post(("/argame2/frostwings/visibility?state=" + state + "&ts=" + std::to_string(ts) +
                                     "&sign=" + sign + "&email=" + Enc(email)).c_str(),
                                    "", "application/json");
        // -1 stands for no answer, so a lost connection fails the comparison below.
        return res ? res->status : -1;
    };
    EXPECT_EQ(consent("true", now - 100), 200);
    EXPECT_EQ(consent("false", now - 50), 200);
    // Exactly the first request again, with a valid signature. It is refused because now - 100
    // lies before the stored opt-out at now - 50.
    EXPECT_EQ(consent("true", now - 100), 409);
    auto board = t.Client()->Get("/argame2/scores/leaderboard/Overall");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->body.find("Mikel"), std::string::npos);
}

TEST(GameServerHardening, StaleFutureAndOversizedWritesAreRefused) {
    TestServer t(false, "window");
    const int64_t now = t.Now();
    struct Case {
        const char* what;
        Vote vote;
        int64_t ts;
        int status;
    };
    Vote longName, longEmail, longSession;
    longName.name = std::string(200, 'n');
    // 250 bytes plus the 10 of "@x.example" make 260.
    longEmail.email = std::string(250, 'e') + "@x.example";
    longSession.session = std::string(129, 's');
    // Each row is correctly signed, so the 400s come from the time window or the length limits.
    // Two days (172800 s) is too far either way, while 23 hours (82800 s) behind is still
    // accepted.
    const Case cases[] = {
        {"two days old", Vote{}, now - 2 * 86400, 400},
        {"two days ahead", Vote{}, now + 2 * 86400, 400},
        {"a user name of 200 bytes", longName, now, 400},
        {"an e-mail of 260 bytes", longEmail, now, 400},
        {"a session id of 129 bytes", longSession, now, 400},
        {"23 hours behind, as a run on virtual time may be", Vote{}, now - 23 * 3600, 200},
    };
    for (const auto& c : cases) {
        auto res = PostVote(t, c.vote, t.keys.matchVote, c.ts);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
    }
    EXPECT_EQ(t.server->Votes().size(), 1u);
    // A 15 MB user name does not even reach the handler.
    Vote huge;
    huge.name = std::string(15 * 1024 * 1024, 'n');
    // The signature is right even for this name, so size is the only ground for refusal.
    auto res = PostVote(t, huge, t.keys.matchVote, now);
    // The server answers 413 and closes; the client may still be writing and see only the close.
    if (res) {
        EXPECT_EQ(res->status, 413);
    }
    EXPECT_EQ(t.server->Votes().size(), 1u);
}

}  // namespace
