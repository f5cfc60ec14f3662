#pragma once
// The votes and sharing consents the game server has accepted, in an SQLite file.
//
// Contract: a vote is keyed by (user e-mail, target): a vote of the same user for the same game
// with the same or a newer "ts" replaces the stored one, keeping its values and receive time; one
// with an older ts is refused (Older), so a replayed old request cannot undo a newer one. Consents
// are kept as a log, one row per accepted request; one older by ts than the newest of its e-mail is
// refused, and the newest by ts is the user's current answer. Every call is thread-safe; values
// reach SQL only as bound parameters.
//
// Usage:
//   VoteStore store;
//   if (auto opened = store.Open(dataDir / "devserver.sqlite"); !opened.ok()) Log(opened.error());
//   store.PutVote(vote);
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

#include "engine/base/Result.h"

namespace devserver {

struct StoredVote {
    std::string kind;  // "match" or "season"
    std::string userName;
    std::string userEmail;
    std::string sessionId;
    std::string target;
    std::string input;
    bool valid = false;
    int64_t ts = 0;          // the request's own timestamp, seconds
    int64_t receivedMs = 0;  // server clock when it arrived, milliseconds since 1970
};

struct StoredConsent {
    std::string email;
    bool state = false;
    int64_t ts = 0;
    int64_t receivedMs = 0;
};

enum class PutResult { Stored, Older, Failed };

class VoteStore {
public:
    VoteStore() = default;
    VoteStore(const VoteStore&) = delete;
    VoteStore& operator=(const VoteStore&) = delete;
    ~VoteStore();

    engine::Status Open(const std::filesystem::path& file);
    void Close();

    PutResult PutVote(const StoredVote& vote);
    std::vector<StoredVote> Votes() const;  // in receive order
    std::vector<StoredVote> VotesOf(const std::string& email) const;
    // Number of stored votes per (target, input).
    std::map<std::pair<std::string, std::string>, int> Counts() const;

    PutResult PutConsent(const StoredConsent& consent);
    std::vector<StoredConsent> Consents() const;  // in receive order
    std::optional<bool> ConsentOf(const std::string& email) const;

    void Clear();

private:
    std::vector<StoredVote> QueryVotes(const char* sql, const std::string* email) const;

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace devserver
