/*
 * Turns one parsed request into one answer, without touching the network. Handle picks the answer
 * by method and path: feeds and leaderboards are computed on the spot from the sample data and the
 * stored votes, while signed requests first pass their parameter and signature checks. Scores and
 * winners are never stored; they are worked out again on each read, so a new vote or a moved clock
 * shows in the next answer. The clock and the anchor share one mutex, and together they decide
 * whether a game is over, which in turn opens or closes voting, winners and prizes.
 */
#include "devserver/server/GameServer.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/formats/Json.h"
#include "engine/formats/JsonWriter.h"
#include "engine/formats/Sha512.h"

namespace devserver {

namespace {

using engine::json::Writer;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

constexpr const char* kOverall = "Overall";
constexpr int kPointsPerVote = 1;
// Added on top of the vote's own point, so a right pick is worth 1 + 10 = 11 once its game is
// over.
constexpr int kPointsPerWinner = 10;

// The body the module posts with a vote: the score sits inside the user.
struct VoteScore {
    std::string input, targetName;
    bool valid = false;
    // Each entry ties a JSON key to the member it fills, so changing a key here changes the body
    // that clients have to post.
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("input", &VoteScore::input),
                          Field("targetName", &VoteScore::targetName),
                          Field("valid", &VoteScore::valid)};
    }
};
struct VoteUser {
    std::string userName, userEmail, sessionId;
    VoteScore score;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("userName", &VoteUser::userName),
                          Field("userEmail", &VoteUser::userEmail),
                          Field("sessionId", &VoteUser::sessionId),
                          Field("score", &VoteUser::score)};
    }
};
struct VoteBody {
    VoteUser user;
    static constexpr auto Fields() {
        using engine::json::Field;
        return std::tuple{Field("user", &VoteBody::user)};
    }
};
// A "score" beside "user" (the shape of older clients) shows in either of these changing.
constexpr const char* kAbsent = "\x01";
struct ScoreBesideUser {
    struct Probe {
        std::string input = kAbsent, targetName = kAbsent;
        static constexpr auto Fields() {
            using engine::json::Field;
            return std::tuple{Field("input", &Probe::input), Field("targetName", &Probe::targetName)};
        }
    } score;
    static constexpr auto Fields() { return std::tuple{engine::json::Field("score", &ScoreBesideUser::score)}; }
    // One changed field is enough: a stray "score" holding only "input" leaves targetName at the
    // marker and still counts as present.
    bool present() const { return score.input != kAbsent || score.targetName != kAbsent; }
};

Answer Error(int status, const std::string& message) {
    Writer w;
    w.BeginObject().Key("error").String(message).EndObject();
    return {status, "application/json", w.Take()};
}

Answer Json(std::string body) { return {200, "application/json", std::move(body)}; }

// Tells a missing key from an empty value. A request with "ts=" passes its caller's missing-value
// test and is refused later, for example by ParseTs.
std::optional<std::string> Param(const Ask& ask, const char* key) {
    auto it = ask.params.find(key);
    if (it == ask.params.end()) return std::nullopt;
    return it->second;
}

// Accepts whole decimal numbers only: from_chars stops at the first character it can't use, and
// the end test then refuses the rest, so "12a" fails. Eleven characters hold any present-day time
// in seconds but not one in milliseconds, which has 13 digits.
bool ParseTs(const std::string& text, int64_t& out) {
    if (text.empty() || text.size() > 11) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

int64_t Millis(std::chrono::system_clock::time_point t) {
    return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

// Field lengths a stored vote may have, in bytes; the first field over its limit, if any.
constexpr size_t kMaxEmailBytes = 254;
// Checks the fields in the order of the table and returns the name of the first that is too long,
// which Vote puts into its error text. The table holds pointers into v, so nothing is copied.
// Lengths are bytes, so an accented letter in UTF-8 counts as two or more.
std::optional<std::string> TooLong(const StoredVote& v) {
    const std::pair<const char*, std::pair<const std::string*, size_t>> fields[] = {
        {"userName", {&v.userName, 128}}, {"userEmail", {&v.userEmail, kMaxEmailBytes}},
        {"sessionId", {&v.sessionId, 128}}, {"input", {&v.input, 128}},
        {"targetName", {&v.target, 256}},
    };
    for (const auto& [name, field] : fields)
        if (field.first->size() > field.second) return name;
    return std::nullopt;
}

}  // namespace

// Both ends are included. With the default window of 86400 seconds and a clock at 1000000, a ts
// from 913600 to 1086400 passes. Millis is divided by 1000 because clients send seconds while the
// feeds use milliseconds.
bool GameServer::WithinTsWindow(int64_t ts) const {
    const int64_t now = Millis(Now()) / 1000;
    const int64_t window = tsWindow_.count();
    return ts >= now - window && ts <= now + window;
}

bool SignatureMatches(const std::string& signedText, const std::string& sign) {
    std::string expected = engine::Sha512Hex(signedText);
    // The length test has to come first: CRYPTO_memcmp reads expected.size() bytes from both
    // buffers and would run past the end of a shorter sign. Upper-case hex does not match.
    return sign.size() == expected.size() &&
           CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) == 0;
}

// data and store are kept as references, so both must outlive the server.
GameServer::GameServer(const SampleData& data, VoteStore& store, SigningKeys keys, Clock clock)
    : data_(data), store_(store), keys_(std::move(keys)), clock_(std::move(clock)) {
    // An empty std::function throws when called, so the system clock has to be put in before the
    // anchor is read from it.
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
    anchor_ = clock_();
}

// An empty clock brings back the system clock. The anchor stays where it was: the games keep their
// start and end times, and only the present moves against them.
void GameServer::SetClock(Clock clock) {
    std::lock_guard lock(clockMutex_);
    clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

void GameServer::SetAnchor(std::chrono::system_clock::time_point anchor) {
    std::lock_guard lock(clockMutex_);
    anchor_ = anchor;
}

std::chrono::system_clock::time_point GameServer::Anchor() const {
    std::lock_guard lock(clockMutex_);
    return anchor_;
}

// The clock function runs while clockMutex_ is held, and that mutex isn't recursive. A clock that
// calls Now(), Anchor() or SetClock() on the same server would deadlock.
std::chrono::system_clock::time_point GameServer::Now() const {
    std::lock_guard lock(clockMutex_);
    return clock_();
}

// The minutes are widened before the multiplication, since 32-bit arithmetic would overflow above
// 35791 minutes, about 25 days.
int64_t GameServer::StartMs(const SampleGame& g) const {
    return Millis(Anchor()) + int64_t(g.startMinutes) * 60000;
}

int64_t GameServer::EndMs(const SampleGame& g) const {
    return Millis(Anchor()) + int64_t(g.endMinutes) * 60000;
}

// The end itself counts as over: in that very millisecond votes are refused and winners appear.
bool GameServer::IsOver(const SampleGame& g) const { return Millis(Now()) >= EndMs(g); }

// Searches the match games only; the season is kept apart, so its target is found here only if a
// match carries the same name. The result points into the sample data and isn't owned by the
// caller; nullptr means no such target.
const SampleGame* GameServer::MatchGame(const std::string& target) const {
    for (const auto& g : data_.games.games)
        if (g.targetName == target) return &g;
    return nullptr;
}

// Finds the highest total of sample plus stored votes, then names every candidate that reaches it,
// so ties share the win. With sample votes of 5 and 3 and two stored votes for the second, both
// stand at 5 and both win. The caller passes the counts in, so that one snapshot can serve several
// games.
std::vector<std::string> GameServer::Winners(
    const SampleGame& g, const std::map<std::pair<std::string, std::string>, int>& counts) const {
    auto votesOf = [&](const SampleResponse& r) {
        auto it = counts.find({g.targetName, r.player});
        return r.votes + (it == counts.end() ? 0 : it->second);
    };
    int top = 0;
    // A response without a player still raises the top here, though it can't win below. If it
    // leads alone, the list of winners is empty. When nobody has a vote, the top stays 0 and every
    // named candidate wins.
    for (const auto& r : g.responses) top = std::max(top, votesOf(r));
    std::vector<std::string> winners;
    for (const auto& r : g.responses)
        if (!r.player.empty() && votesOf(r) == top) winners.push_back(r.player);
    return winners;
}

namespace {

// The sample players' positions are written in English; the feed speaks the asker's language.
struct PositionWords {
    const char *en, *es, *ca, *eu;
};
constexpr PositionWords kPositions[] = {
    {"Goalkeeper", "Portero", "Porter", "Atezaina"},
    {"Defender", "Defensa", "Defensa", "Atzelaria"},
    {"Midfielder", "Centrocampista", "Migcampista", "Erdilaria"},
    {"Forward", "Delantero", "Davanter", "Aurrelaria"},
};

// An unknown language falls back to English, and a position that isn't in the table is returned as
// it was written.
std::string PositionIn(const std::string& position, const std::string& language) {
    for (const auto& p : kPositions) {
        if (position != p.en) continue;
        if (language == "es") return p.es;
        if (language == "ca") return p.ca;
        if (language == "eu") return p.eu;
        return p.en;
    }
    return position;
}

}  // namespace

// Builds both the match and the season feed. The stored counts are read once at the top, so the
// vote numbers and the winners within one answer agree even if votes arrive meanwhile.
std::string GameServer::Feed(const std::vector<const SampleGame*>& games, const std::string& base,
                             const std::string& language) const {
    auto counts = store_.Counts();
    Writer w;
    w.BeginObject().Key("targets").BeginArray();
    for (const SampleGame* g : games) {
        bool over = IsOver(*g);
        // Stays empty until the game is over, which keeps "correct" false for all responses while
        // voting is still open.
        std::vector<std::string> winners = over ? Winners(*g, counts) : std::vector<std::string>{};
        w.BeginObject();
        w.Key("targetName").String(g->targetName);
        w.Key("startTime").Int(StartMs(*g));
        w.Key("endTime").Int(EndMs(*g));
        w.Key("responses").BeginArray();
        for (const auto& r : g->responses) {
            auto it = counts.find({g->targetName, r.player});
            // p is null for a response without a player. The metadata keys are still written, with
            // empty strings, and the slot is reported as not enabled.
            const SamplePlayer* p = r.player.empty() ? nullptr : data_.Player(r.player);
            w.BeginObject();
            w.Key("response").String(r.player);
            w.Key("votes").Int(r.votes + (it == counts.end() ? 0 : it->second));
            w.Key("metaData").BeginObject();
            w.Key("playerName").String(p ? p->name : "");
            w.Key("playerId").String(p ? p->id : "");
            w.Key("playerNumber").String(p ? p->number : "");
            w.Key("playerImage").String(p ? base + paths::kPlayerPictures + p->id + ".png" : "");
            w.Key("playerPosition").String(p ? PositionIn(p->position, language) : "");
            w.Key("playerEnabled").Bool(p && r.enabled);
            w.Key("correct").Bool(std::find(winners.begin(), winners.end(), r.player) != winners.end());
            w.EndObject();
            w.EndObject();
        }
        w.EndArray();
        std::string title = g->title;
        if (title.empty()) {
            const SampleClub* home = data_.Club(g->homeTeam);
            const SampleClub* away = data_.Club(g->awayTeam);
            // Both clubs must be found; otherwise the title is left empty rather than showing half
            // a pairing.
            if (home && away) title = home->name + " - " + away->name;
        }
        w.Key("metaData").BeginObject();
        w.Key("homeTeam").String(g->homeTeam);
        w.Key("awayTeam").String(g->awayTeam);
        w.Key("gameId").String(g->gameId);
        w.Key("correct").Bool(false);
        w.Key("title").String(title);
        w.EndObject();
        w.EndObject();
    }
    w.EndArray().EndObject();
    return w.Take();
}

std::string GameServer::MatchFeed(const std::string& base, const std::string& language) const {
    std::vector<const SampleGame*> games;
    for (const auto& g : data_.games.games) games.push_back(&g);
    return Feed(games, base, language);
}

// The season is a feed with a single target, so it goes through the same builder as a list of one.
std::string GameServer::SeasonFeed(const std::string& base, const std::string& language) const {
    return Feed({&data_.games.season}, base, language);
}

// Adds up the sample entries of this e-mail, 1 point per stored match vote and 10 more for each
// right pick in a finished game. A sample score of 20 with three match votes, one of them won,
// gives 20 + 3 + 10 = 33.
int GameServer::UserScore(const std::string& email) const {
    int score = 0;
    for (const auto& u : data_.users.users)
        if (u.userEmail == email) score += u.score;
    auto counts = store_.Counts();
    for (const auto& v : store_.VotesOf(email)) {
        // Season votes earn nothing here.
        if (v.kind != "match") continue;
        score += kPointsPerVote;
        const SampleGame* g = MatchGame(v.target);
        // A vote for a game that is still open, or whose target isn't in the sample data, keeps
        // its single point.
        if (!g || !IsOver(*g)) continue;
        auto winners = Winners(*g, counts);
        if (std::find(winners.begin(), winners.end(), v.input) != winners.end()) score += kPointsPerWinner;
    }
    return score;
}

// Collects sample users, then voters, then the asker, with at most one row per e-mail. The board
// name only labels the answer; the rows and scores are the same for any board.
std::string GameServer::Leaderboard(const std::string& board, const std::string& email) const {
    struct Row {
        std::string name, email, session;
        int score = 0;
    };
    std::vector<Row> rows;
    std::set<std::string> seen;
    // Askers see themselves whatever they chose. For others a stored consent, yes or no, overrides
    // the default.
    auto shared = [&](const std::string& mail, bool byDefault) {
        auto consent = store_.ConsentOf(mail);
        return mail == email || (consent ? *consent : byDefault);
    };
    for (const auto& u : data_.users.users) {
        // The e-mail goes into seen before the sharing test. A sample user who doesn't share is
        // therefore marked as handled and can't slip back in through the voters' loop below.
        if (!seen.insert(u.userEmail).second || !shared(u.userEmail, u.shared)) continue;
        rows.push_back({u.userName, u.userEmail, u.sessionId, UserScore(u.userEmail)});
    }
    // Voters who are not sample users appear once they agree to share, and always on their own board.
    auto votes = store_.Votes();
    // Walks backwards so that the last vote in the list supplies the voter's name and session;
    // earlier votes of the same e-mail are skipped.
    for (auto it = votes.rbegin(); it != votes.rend(); ++it) {
        if (!seen.insert(it->userEmail).second || !shared(it->userEmail, false)) continue;
        rows.push_back({it->userName, it->userEmail, it->sessionId, UserScore(it->userEmail)});
    }
    // An asker with neither a sample entry nor a vote still gets a row, with zero points and the
    // e-mail as the name. Anyone else who asks already has a row, because shared() lets askers
    // through.
    if (!email.empty() && seen.insert(email).second) rows.push_back({email, email, "", 0});
    // Highest score first, then by name. Rows equal in both keep the order in which they were
    // added, so sample users stay ahead of voters.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.score != b.score ? a.score > b.score : a.name < b.name;
    });

    Writer w;
    w.BeginObject().Key("scores").BeginArray().BeginObject();
    w.Key("targetName").String(board);
    w.Key("score").Int(0);
    w.Key("sessionStart").String(data_.games.sessionStart);
    w.Key("sessionEnd").String(data_.games.sessionEnd);
    w.Key("users").BeginArray();
    for (const auto& r : rows) {
        w.BeginObject();
        w.Key("userName").String(r.name);
        w.Key("sessionId").String(r.session);
        // Marks the asker's own row. The empty test keeps a request without an e-mail from
        // highlighting a row whose e-mail is empty too.
        w.Key("bold").Bool(!email.empty() && r.email == email);
        w.Key("score").BeginObject();
        w.Key("targetName").String(board);
        w.Key("score").Int(r.score);
        w.Key("sessionId").String(r.session);
        w.Key("sessionStart").String(data_.games.sessionStart);
        w.Key("sessionEnd").String(data_.games.sessionEnd);
        w.EndObject();
        w.EndObject();
    }
    w.EndArray().EndObject().EndArray().EndObject();
    return w.Take();
}

// Reads are matched first, then posts. HEAD takes the same way as GET and gets the full body in
// its Answer.
std::optional<Answer> GameServer::Handle(const Ask& ask, const std::string& base) {
    const bool read = ask.method == "GET" || ask.method == "HEAD";
    const bool post = ask.method == "POST";
    const std::string& p = ask.path;
    if (read && p == paths::kMatchFeed) return Json(MatchFeed(base, ask.language));
    if (read && p == paths::kSeasonFeed) return Json(SeasonFeed(base, ask.language));
    if (read && p == paths::kScore) return SignedScore(ask);
    if (read && p == paths::kHistory) return SignedHistory(ask);
    if (read && p == paths::kPrizes) return SignedPrize(ask, base);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // starts-with test. What follows the prefix is the board name.
    if (read && p.rfind(paths::kLeaderboardPrefix, 0) == 0) {
        std::string board = p.substr(std::string(paths::kLeaderboardPrefix).size());
        if (board != kOverall && board != "soccerar") return Error(404, "no such leaderboard");
        return Json(Leaderboard(board, Param(ask, "userEmail").value_or("")));
    }
    if (post && p == paths::kScore) return Vote(ask, false);
    if (post && p == paths::kSeasonScore) return Vote(ask, true);
    if (post && p == paths::kVisibility) return Consent(ask);
    // Reached only when the path is known but the method didn't fit, such as a GET of the season
    // score. The feeds and the leaderboard aren't in this list, so a POST to them ends in nullopt.
    if (p == paths::kScore || p == paths::kSeasonScore || p == paths::kVisibility ||
        p == paths::kHistory || p == paths::kPrizes)
        return Error(405, "method not allowed");
    return std::nullopt;
}

Answer GameServer::SignedScore(const Ask& ask) {
    auto email = Param(ask, "email"), ts = Param(ask, "ts"), sign = Param(ask, "sign");
    if (!email || !ts || !sign) return Error(400, "email, ts and sign are required");
    // The signed text is e-mail, key, ts, in that order. An empty key is refused outright, since
    // the signature could then be worked out from the request's own values.
    if (keys_.data.empty() || !SignatureMatches(*email + keys_.data + *ts, *sign))
        return Error(403, "bad signature");
    int score = UserScore(*email);
    // The name starts as the e-mail, is replaced by a sample user's, and then by that of each
    // stored vote in turn, so the last vote wins. The session follows the same steps but starts
    // empty.
    std::string name = *email, session;
    for (const auto& u : data_.users.users)
        if (u.userEmail == *email) name = u.userName, session = u.sessionId;
    for (const auto& v : store_.VotesOf(*email)) name = v.userName, session = v.sessionId;
    Writer w;
    w.BeginObject().Key("scores").BeginArray().BeginObject();
    w.Key("targetName").String(kOverall).Key("score").Int(score).Key("valid").Bool(true);
    w.Key("sessionStart").String(data_.games.sessionStart);
    w.Key("sessionEnd").String(data_.games.sessionEnd);
    w.Key("users").BeginArray().BeginObject();
    w.Key("userName").String(name).Key("userEmail").String(*email).Key("sessionId").String(session);
    w.Key("score").BeginObject();
    w.Key("score").Int(score).Key("targetName").String(kOverall).Key("valid").Bool(true);
    w.Key("sessionId").String(session);
    w.Key("sessionStart").String(data_.games.sessionStart);
    w.Key("sessionEnd").String(data_.games.sessionEnd);
    w.EndObject().EndObject().EndArray();
    w.EndObject().EndArray().EndObject();
    return Json(w.Take());
}

// Lists one entry per match vote, worth 1 or 11 points by the same rules as UserScore. The
// entries' points plus the sample score add up to what SignedScore reports, so a change to the
// scoring belongs in both places.
Answer GameServer::SignedHistory(const Ask& ask) {
    auto email = Param(ask, "email"), ts = Param(ask, "ts"), sign = Param(ask, "sign");
    if (!email || !ts || !sign) return Error(400, "email, ts and sign are required");
    if (keys_.data.empty() || !SignatureMatches(*email + keys_.data + *ts, *sign))
        return Error(403, "bad signature");
    auto counts = store_.Counts();
    Writer w;
    w.BeginObject().Key("scores").BeginArray();
    for (const auto& v : store_.VotesOf(*email)) {
        if (v.kind != "match") continue;
        int points = kPointsPerVote;
        if (const SampleGame* g = MatchGame(v.target); g && IsOver(*g)) {
            auto winners = Winners(*g, counts);
            if (std::find(winners.begin(), winners.end(), v.input) != winners.end())
                points += kPointsPerWinner;
        }
        w.BeginObject();
        w.Key("targetName").String(v.target).Key("score").Int(points).Key("valid").Bool(v.valid);
        w.Key("input").String(v.input);
        w.Key("sessionStart").String(data_.games.sessionStart);
        w.Key("sessionEnd").String(data_.games.sessionEnd);
        w.Key("users").BeginArray().BeginObject();
        w.Key("userName").String(v.userName).Key("userEmail").String(v.userEmail);
        w.Key("sessionId").String(v.sessionId).Key("bold").Bool(true);
        w.Key("score").BeginObject();
        w.Key("score").Int(points).Key("targetName").String(v.target).Key("valid").Bool(v.valid);
        w.Key("input").String(v.input).Key("sessionId").String(v.sessionId);
        w.Key("sessionStart").String(data_.games.sessionStart);
        w.Key("sessionEnd").String(data_.games.sessionEnd);
        w.EndObject().EndObject().EndArray();
        w.EndObject();
    }
    w.EndArray().EndObject();
    return Json(w.Take());
}

// The signed text is orbiId, target, key, ts. An unknown target, a game still running and an asker
// without a vote all get an empty object with status 200, so the client sees "no prize yet"
// instead of an error.
Answer GameServer::SignedPrize(const Ask& ask, const std::string& base) {
    auto orbiId = Param(ask, "orbiId"), target = Param(ask, "target"), ts = Param(ask, "ts"),
         sign = Param(ask, "sign");
    if (!orbiId || !target || !ts || !sign)
        return Error(400, "orbiId, target, ts and sign are required");
    if (keys_.data.empty() || !SignatureMatches(*orbiId + *target + keys_.data + *ts, *sign))
        return Error(403, "bad signature");
    const SampleGame* g = MatchGame(*target);
    if (!g || !IsOver(*g)) return Json("{}");
    // Will point into votes, which is why the list is held in a local that lives until the end of
    // the method.
    const StoredVote* mine = nullptr;
    auto votes = store_.Votes();
    // orbiId is compared with the session of the vote, not with an e-mail. The loop doesn't stop
    // at a match, so the last one counts.
    for (const auto& v : votes)
        if (v.sessionId == *orbiId && v.target == *target) mine = &v;
    if (!mine) return Json("{}");
    auto winners = Winners(*g, store_.Counts());
    bool won = std::find(winners.begin(), winners.end(), mine->input) != winners.end();
    Writer w;
    w.BeginObject().Key("target").String(*target);
    w.Key("prizeUrl").String(base + paths::kPrizePictures + (won ? "grand_prize.png" : "regular_prize.png"));
    w.Key("prizeClickthroughUrl").String(won ? base + paths::kPrizePictures + "claim.html" : "NOOP");
    w.EndObject();
    return Json(w.Take());
}

Answer GameServer::Consent(const Ask& ask) {
    auto state = Param(ask, "state"), ts = Param(ask, "ts"), sign = Param(ask, "sign"),
         email = Param(ask, "email");
    if (!state || !ts || !sign || !email) return Error(400, "state, ts, sign and email are required");
    // Only these two spellings pass, so the comparisons with "true" further down can take anything
    // else as false.
    if (*state != "true" && *state != "false") return Error(400, "state is true or false");
    int64_t tsValue = 0;
    if (!ParseTs(*ts, tsValue)) return Error(400, "ts is whole seconds");
    if (!WithinTsWindow(tsValue)) return Error(400, "ts is too far from the server's clock");
    if (email->size() > kMaxEmailBytes) return Error(400, "email is too long");
    // The state is signed as the text that was sent, between e-mail and key, so a signature made
    // for "true" doesn't fit "false".
    if (keys_.data.empty() || !SignatureMatches(*email + *state + keys_.data + *ts, *sign))
        return Error(403, "bad signature");
    // The client's ts goes along with the server's own time in milliseconds. Only Stored leads on
    // to the answer; the other results return from inside the switch.
    switch (store_.PutConsent({*email, *state == "true", tsValue, Millis(Now())})) {
        case PutResult::Stored: break;
        case PutResult::Older: return Error(409, "a newer consent of this e-mail is stored");
        case PutResult::Failed: return Error(500, "the consent could not be stored");
    }
    Writer w;
    w.BeginObject().Key("email").String(*email).Key("state").Bool(*state == "true").EndObject();
    return Json(w.Take());
}

// Takes match and season votes alike; season picks the key, the target to look for and whether the
// end time matters. Nothing is written until all checks have passed.
Answer GameServer::Vote(const Ask& ask, bool season) {
    auto ts = Param(ask, "ts"), sign = Param(ask, "sign");
    if (!ts || !sign) return Error(400, "ts and sign are required");
    int64_t tsValue = 0;
    if (!ParseTs(*ts, tsValue)) return Error(400, "ts is whole seconds");
    if (!WithinTsWindow(tsValue)) return Error(400, "ts is too far from the server's clock");
    auto body = engine::json::Parse<VoteBody>(ask.body);
    if (!body.ok()) return Error(400, "the body is not a vote");
    // Such a body would leave the input and target inside "user" empty and then fail as a bad
    // signature. Testing for it first gives the client an answer that names the real mistake.
    if (engine::json::Parse<ScoreBesideUser>(ask.body).value().present())
        return Error(400, "\"score\" belongs inside \"user\"");
    const VoteUser& b = body.value().user;
    // With separate keys, a signature made for a match vote isn't accepted for a season vote.
    const std::string& key = season ? keys_.seasonVote : keys_.matchVote;
    // The values are joined without separators, and clients must use this order. User "Ann",
    // e-mail "m", session "s1", input "p7", target "t1", key "K" and ts "100" give
    // "Annms1p7t1K100". The ts goes in as the text received, because "0100" and "100" parse alike
    // but hash differently.
    std::string signedText =
        b.userName + b.userEmail + b.sessionId + b.score.input + b.score.targetName + key + *ts;
    if (key.empty() || !SignatureMatches(signedText, *sign)) return Error(403, "bad signature");

    const SampleGame* g = season ? (data_.games.season.targetName == b.score.targetName
                                        ? &data_.games.season
                                        : nullptr)
                                 : MatchGame(b.score.targetName);
    if (!g) return Error(400, "unknown target");
    // The sample data may hold responses without a player. Without the empty test, an empty input
    // would match one of them and count as a vote.
    bool known = !b.score.input.empty() &&
                 std::any_of(g->responses.begin(), g->responses.end(),
                             [&](const SampleResponse& r) { return r.player == b.score.input; });
    if (!known) return Error(400, "input is not a candidate of the target");
    if (b.userEmail.empty()) return Error(400, "userEmail is required");
    // Only match votes have a deadline; a season vote is accepted whatever end time the season
    // carries.
    if (!season && IsOver(*g)) return Error(409, "voting is over");

    // valid is stored just as the client sent it, and SignedHistory gives it back unchanged.
    StoredVote v{season ? "season" : "match", b.userName, b.userEmail, b.sessionId,
                 b.score.targetName, b.score.input, b.score.valid, tsValue, Millis(Now())};
    if (auto tooLong = TooLong(v)) return Error(400, *tooLong + " is too long");
    switch (store_.PutVote(v)) {
        case PutResult::Stored: break;
        case PutResult::Older: return Error(409, "a newer vote of this user for this target is stored");
        case PutResult::Failed: return Error(500, "the vote could not be stored");
    }
    Writer w;
    w.BeginObject();
    w.Key("targetName").String(v.target).Key("input").String(v.input).Key("valid").Bool(v.valid);
    // This is the point for voting alone. The bonus for a right pick can't be known yet and
    // appears in later reads, once the game is over.
    w.Key("score").Int(kPointsPerVote);
    w.EndObject();
    return Json(w.Take());
}

}  // namespace devserver
