/*
 * Keeps votes and consents in two SQLite tables behind one connection and one mutex. Open must
 * succeed first; while the store is closed, puts return Failed and reads return nothing. Each put
 * first looks for a row with a newer timestamp and refuses the request if there is one. The public
 * methods take the mutex themselves or through QueryVotes, and since it is not recursive, a method
 * that holds it must not call another that locks.
 */
#include "devserver/server/VoteStore.h"

#include <sqlite3.h>

namespace devserver {

namespace {

// Owns one prepared statement and finalizes it at the end of its scope. In the methods below it is
// declared after the lock, so it is destroyed before the mutex is released and no statement is
// left open when the connection is closed.
class Statement {
public:
    // A failed prepare leaves `stmt_` null, which ok() reports; callers check that before binding.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // Parameter numbers start at 1, while the column numbers of Text and Int start at 0.
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away before the statement
    // runs.
    Statement& Bind(int i, const std::string& s) {
        sqlite3_bind_text(stmt_, i, s.data(), int(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // False means either the end of the rows or an error, so a loop over Step ends in both cases.
    bool Step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    // For statements run for their effect: an insert or delete that works ends with SQLITE_DONE,
    // which Step would report as false.
    bool Run() {
        int rc = sqlite3_step(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    // The text is fetched before its length, because fetching may convert the value and so change
    // the byte count. A NULL column gives an empty string.
    std::string Text(int col) const {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// AUTOINCREMENT never gives out an id twice, even after the highest row is deleted, so ordering by
// id is ordering by arrival. IF NOT EXISTS lets Open run this on a file that already holds data.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS votes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL,
  user_name TEXT NOT NULL,
  user_email TEXT NOT NULL,
  session_id TEXT NOT NULL,
  target TEXT NOT NULL,
  input TEXT NOT NULL,
  valid INTEGER NOT NULL,
  ts INTEGER NOT NULL,
  received_ms INTEGER NOT NULL,
  UNIQUE (user_email, target)
);
CREATE TABLE IF NOT EXISTS consents (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT NOT NULL,
  state INTEGER NOT NULL,
  ts INTEGER NOT NULL,
  received_ms INTEGER NOT NULL
);
)sql";

// QueryVotes reads these columns by position, so a change of order here needs the same change
// there.
constexpr const char* kVoteColumns =
    "SELECT kind, user_name, user_email, session_id, target, input, valid, ts, received_ms "
    "FROM votes ";

}  // namespace

VoteStore::~VoteStore() { Close(); }

engine::Status VoteStore::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    // Opening again drops the earlier connection first, so one store can move to another file.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle: it holds the error text and has to be
        // closed, so the message is built before the close.
        std::string error = "cannot open " + file.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "no memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return engine::Fail(error);
    }
    // Waits up to two seconds when another connection holds a lock on the file, instead of failing
    // at once.
    sqlite3_busy_timeout(db_, 2000);
    char* msg = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string error = std::string("cannot create the vote tables: ") + (msg ? msg : "");
        // SQLite allocated the message, so it is copied into `error` first and then released with
        // SQLite's own function.
        sqlite3_free(msg);
        sqlite3_close(db_);
        db_ = nullptr;
        return engine::Fail(error);
    }
    return engine::Ok();
}

void VoteStore::Close() {
    std::lock_guard lock(mutex_);
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

PutResult VoteStore::PutVote(const StoredVote& v) {
    std::lock_guard lock(mutex_);
    if (!db_) return PutResult::Failed;
    Statement newer(db_, "SELECT 1 FROM votes WHERE user_email = ?1 AND target = ?2 AND ts > ?3");
    if (!newer.ok()) return PutResult::Failed;
    // Only a strictly newer row refuses the vote. With ts 100 stored, a vote with 90 returns
    // Older, while 100 or 110 goes on to replace it.
    if (newer.Bind(1, v.userEmail).Bind(2, v.target).Bind(3, v.ts).Step()) return PutResult::Older;
    // Delete-then-insert moves a replaced vote to the end of the receive order.
    Statement del(db_, "DELETE FROM votes WHERE user_email = ?1 AND target = ?2");
    if (!del.ok()) return PutResult::Failed;
    del.Bind(1, v.userEmail).Bind(2, v.target).Run();
    Statement ins(db_,
                  "INSERT INTO votes (kind, user_name, user_email, session_id, target, input, "
                  "valid, ts, received_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    if (!ins.ok()) return PutResult::Failed;
    const bool stored = ins.Bind(1, v.kind)
        .Bind(2, v.userName)
        .Bind(3, v.userEmail)
        .Bind(4, v.sessionId)
        .Bind(5, v.target)
        .Bind(6, v.input)
        .Bind(7, int64_t(v.valid))
        .Bind(8, v.ts)
        .Bind(9, v.receivedMs)
        .Run();
    return stored ? PutResult::Stored : PutResult::Failed;
}

// `where` is the tail of the statement, a WHERE or just an ORDER BY. It is pasted into the SQL, so
// it must be fixed text, with the e-mail passed as ?1.
std::vector<StoredVote> VoteStore::QueryVotes(const char* where, const std::string* email) const {
    std::lock_guard lock(mutex_);
    std::vector<StoredVote> out;
    if (!db_) return out;
    Statement q(db_, (std::string(kVoteColumns) + where).c_str());
    if (!q.ok()) return out;
    if (email) q.Bind(1, *email);
    while (q.Step()) {
        StoredVote v;
        v.kind = q.Text(0);
        v.userName = q.Text(1);
        v.userEmail = q.Text(2);
        v.sessionId = q.Text(3);
        v.target = q.Text(4);
        v.input = q.Text(5);
        v.valid = q.Int(6) != 0;
        v.ts = q.Int(7);
        v.receivedMs = q.Int(8);
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<StoredVote> VoteStore::Votes() const { return QueryVotes("ORDER BY id", nullptr); }

std::vector<StoredVote> VoteStore::VotesOf(const std::string& email) const {
    return QueryVotes("WHERE user_email = ?1 ORDER BY id", &email);
}

// Counts every stored row, whatever its `valid` flag. A pair without votes has no entry, rather
// than a zero.
std::map<std::pair<std::string, std::string>, int> VoteStore::Counts() const {
    std::lock_guard lock(mutex_);
    std::map<std::pair<std::string, std::string>, int> out;
    if (!db_) return out;
    Statement q(db_, "SELECT target, input, COUNT(*) FROM votes GROUP BY target, input");
    while (q.ok() && q.Step()) out[{q.Text(0), q.Text(1)}] = int(q.Int(2));
    return out;
}

PutResult VoteStore::PutConsent(const StoredConsent& c) {
    std::lock_guard lock(mutex_);
    if (!db_) return PutResult::Failed;
    Statement newer(db_, "SELECT 1 FROM consents WHERE email = ?1 AND ts > ?2");
    if (!newer.ok()) return PutResult::Failed;
    // An equal ts is accepted and adds a row. Earlier rows stay, and ConsentOf decides which of
    // them counts.
    if (newer.Bind(1, c.email).Bind(2, c.ts).Step()) return PutResult::Older;
    Statement ins(db_, "INSERT INTO consents (email, state, ts, received_ms) VALUES (?1, ?2, ?3, ?4)");
    const bool stored =
        ins.ok() && ins.Bind(1, c.email).Bind(2, int64_t(c.state)).Bind(3, c.ts).Bind(4, c.receivedMs).Run();
    return stored ? PutResult::Stored : PutResult::Failed;
}

std::vector<StoredConsent> VoteStore::Consents() const {
    std::lock_guard lock(mutex_);
    std::vector<StoredConsent> out;
    if (!db_) return out;
    Statement q(db_, "SELECT email, state, ts, received_ms FROM consents ORDER BY id");
    while (q.ok() && q.Step()) out.push_back({q.Text(0), q.Int(1) != 0, q.Int(2), q.Int(3)});
    return out;
}

// Among rows with the same ts the later arrival wins: (ts 50, yes) followed by (ts 50, no) answers
// no. An e-mail without a row gives nullopt, which is different from a refusal.
std::optional<bool> VoteStore::ConsentOf(const std::string& email) const {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    Statement q(db_, "SELECT state FROM consents WHERE email = ?1 ORDER BY ts DESC, id DESC LIMIT 1");
    if (!q.ok()) return std::nullopt;
    q.Bind(1, email);
    if (!q.Step()) return std::nullopt;
    return q.Int(0) != 0;
}

// Empties both tables but keeps the connection open and the id counters running, so new rows still
// sort by arrival.
void VoteStore::Clear() {
    std::lock_guard lock(mutex_);
    if (db_) sqlite3_exec(db_, "DELETE FROM votes; DELETE FROM consents;", nullptr, nullptr, nullptr);
}

}  // namespace devserver
