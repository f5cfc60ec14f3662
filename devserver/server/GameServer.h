#pragma once
// The game-server half of the development server: feeds, signed user records, votes, consent and
// leaderboards, over the sample data and the vote store. Transport-free: DevServer hands it each
// request and sends what it answers.
//
// Contract:
// - Feed times are the sample minutes added to the schedule anchor (the server clock's reading at
//   start, or what SetAnchor() put there); vote counts are the sample counts plus the stored votes.
// - Signed requests are checked against the signature rule (lower-case hex SHA-512 of the values,
//   key and ts concatenated); a missing value is 400, a wrong signature or an unset key is 403.
// - A match vote is accepted until its game's end by the server clock (409 after it); an input
//   that is not a named candidate of the target, or an unknown target, is 400. A vote's "score"
//   sits inside its "user"; a body with "score" beside "user" is 400.
// - Votes and consents: a ts outside the ts window (kTsWindow) of the server clock or a field over its length is
//   400; one older by ts than what is stored for the same user (and game) is 409 (VoteStore).
// - Thread-safe: the sample data is read-only and the store locks itself.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/server/SampleData.h"
#include "devserver/server/VoteStore.h"

namespace devserver {

using Clock = std::function<std::chrono::system_clock::time_point()>;

struct SigningKeys {
    std::string data;        // user score, history, prizes and the sharing consent
    std::string matchVote;   // match-vote posts
    std::string seasonVote;  // season-vote posts
};

struct Ask {
    std::string method;  // "GET", "HEAD" or "POST"
    std::string path;    // decoded, without the query
    std::multimap<std::string, std::string> params;  // decoded query values
    std::string body;
    std::string language;  // of "Accept-Language", before the first "-" ("es" for "es-ES")
};

struct Answer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

namespace paths {
inline constexpr const char* kMatchFeed = "/ivh/shared/ivh_stg/Unity/temp/IVHSTG_target_test.json";
inline constexpr const char* kSeasonFeed = "/argame2/bramblers/questions";
inline constexpr const char* kScore = "/argame2/frostwings/score";  // GET score, POST match vote
inline constexpr const char* kHistory = "/argame2/frostwings/history";
inline constexpr const char* kPrizes = "/argame2/frostwings/prizes";
inline constexpr const char* kVisibility = "/argame2/frostwings/visibility";
inline constexpr const char* kSeasonScore = "/argame2/score";  // POST season vote
inline constexpr const char* kLeaderboardPrefix = "/argame2/scores/leaderboard/";
inline constexpr const char* kPlayerPictures = "/qor/shared/Unity/Motm/players/";
inline constexpr const char* kPrizePictures = "/qor/shared/Unity/Motm/prizes/";
}  // namespace paths

// A write (vote or consent) whose "ts" is further than this from the server's clock is refused:
// wide enough for a development run on virtual time, where the client's clock and the server's
// can drift apart by hours, and still closing the door to old captured requests.
inline constexpr std::chrono::seconds kTsWindow{24 * 3600};

class GameServer {
public:
    GameServer(const SampleData& data, VoteStore& store, SigningKeys keys, Clock clock);

    // nullopt when the path is none of the game server's.
    std::optional<Answer> Handle(const Ask& ask, const std::string& base);

    void SetClock(Clock clock);
    // How far a write's ts may be from the server clock (kTsWindow unless set).
    void SetTsWindow(std::chrono::seconds window) { tsWindow_ = window; }
    void SetAnchor(std::chrono::system_clock::time_point anchor);
    std::chrono::system_clock::time_point Anchor() const;
    std::chrono::system_clock::time_point Now() const;

    // Playing positions in `language` ("en", "es", "ca", "eu"; anything else English).
    std::string MatchFeed(const std::string& base, const std::string& language = "en") const;
    std::string SeasonFeed(const std::string& base, const std::string& language = "en") const;
    std::string Leaderboard(const std::string& board, const std::string& email) const;
    int UserScore(const std::string& email) const;

private:
    std::string Feed(const std::vector<const SampleGame*>& games, const std::string& base,
                     const std::string& language) const;
    int64_t StartMs(const SampleGame& g) const;
    int64_t EndMs(const SampleGame& g) const;
    bool IsOver(const SampleGame& g) const;
    std::vector<std::string> Winners(const SampleGame& g,
                                     const std::map<std::pair<std::string, std::string>, int>& counts) const;
    const SampleGame* MatchGame(const std::string& target) const;
    bool WithinTsWindow(int64_t ts) const;

    Answer SignedScore(const Ask& ask);
    Answer SignedHistory(const Ask& ask);
    Answer SignedPrize(const Ask& ask, const std::string& base);
    Answer Consent(const Ask& ask);
    Answer Vote(const Ask& ask, bool season);

    const SampleData& data_;
    VoteStore& store_;
    SigningKeys keys_;
    mutable std::mutex clockMutex_;
    Clock clock_;
    std::chrono::system_clock::time_point anchor_;
    std::chrono::seconds tsWindow_ = kTsWindow;
};

// True when sign is the lower-case hex SHA-512 of signedText; compared in constant time.
bool SignatureMatches(const std::string& signedText, const std::string& sign);

}  // namespace devserver
