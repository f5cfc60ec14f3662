/*
 * Keeps integers and strings in memory and mirrors them to an SQLite file. Open configures the
 * file and loads it; the readers then use values_ alone, while the setters go through Write, which
 * first calls Refresh to take in foreign commits, then writes the row or queues it in
 * pendingWrites_ when the file is busy. Refresh flushes that queue before it looks for changes.
 * lastCode_ carries the SQLite code of a failed step to the callers, which use it to tell a busy
 * file from a damaged one. A null db_ means the values live in memory only.
 */
#include "engine/device/PreferencesStore.h"

#include <algorithm>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Owns one prepared statement. A failed prepare leaves stmt null, so users test it before
// stepping; finalizing null does nothing.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
};

bool IsCorrupt(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }
// The low byte is the primary code and extended codes add detail above it: SQLITE_BUSY_SNAPSHOT is
// 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

long long NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "<file>.corrupt-<seconds>", or with "-2", "-3"... when a copy of that second is already there.
fs::path AsideName(const fs::path& file) {
    fs::path base = file;
    base += ".corrupt-" + std::to_string(NowSeconds());
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) {
        // Starts again from base, so the third name ends in "-3" and not in "-2-3".
        aside = base;
        aside += "-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

// Sets lastCode_ on success as well, so Open and Refresh can sort a failure by it. The text is
// copied out before SQLite's buffer is freed.
engine::Status PreferencesStore::Exec(const char* sql) {
    char* message = nullptr;
    lastCode_ = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (lastCode_ == SQLITE_OK) return Ok();
    std::string error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return Fail(error);
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(file));
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        store->status_ = Fail("preferences store " + file.string() + " is a folder, not a file");
        LogError("Preferences store " + file.string() + " is a folder, not a store file; values live in memory only");
        return store;
    }
    auto opened = store->OpenFile();
    if (opened.ok()) opened = store->LoadAll();
    if (opened.ok()) return store;

    // The connection stays open here, unlike in the branches below, since Refresh needs it to
    // retry.
    if (IsBusy(store->lastCode_)) {
        // Another process holds the store: nothing is lost by waiting, so keep it and read it
        // again at each Refresh until it is free.
        store->loadPending_ = true;
        LogWarning("Preferences store " + file.string() + " is busy (" + opened.error() +
                   "); it is read again at the next frames");
        return store;
    }
    if (!IsCorrupt(store->lastCode_)) {
        store->Close();
        store->status_ = Fail("preferences store " + file.string() + ": " + opened.error());
        LogError("Preferences store " + file.string() + " cannot be used (" + opened.error() +
                 "); values live in memory only");
        return store;
    }

    // Only a file SQLite itself calls corrupt or not a database is moved aside, kept for inspection.
    store->Close();
    fs::path aside = AsideName(file);
    fs::rename(file, aside, ec);
    // SQLite pairs these files with a database by name. Moving them under the new name keeps the
    // damaged copy with its own log and stops the fresh file from picking up a stale one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file, sideAside = aside;
        side += suffix;
        sideAside += suffix;
        std::error_code ignored;
        if (fs::exists(side, ignored)) fs::rename(side, sideAside, ignored);
    }
    LogError("Preferences store " + file.string() + " could not be read (" + opened.error() + "); " +
             (ec ? "it could not be moved aside" : "kept as " + aside.string()) + ", starting with an empty store");
    // If the rename failed, this opens the same file again, and a second failure leaves the store
    // in memory only.
    auto again = store->OpenFile();
    if (again.ok()) again = store->LoadAll();
    if (!again.ok()) {
        store->Close();
        store->status_ = Fail("preferences store " + file.string() + " cannot be created: " + again.error());
        LogError("Preferences store " + file.string() + " cannot be created (" + again.error() +
                 "); values live in memory only");
    }
    return store;
}

// Failures come back as an error instead of a memory-only store, and the unique_ptr closes any
// connection on the way out. readOnly_ is set before LoadAll, which would otherwise try to create
// a missing table.
Result<std::unique_ptr<PreferencesStore>> PreferencesStore::OpenReadOnly(const std::filesystem::path& file) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(file));
    store->readOnly_ = true;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return Fail("preferences store " + file.string() + " is not a file");
    store->lastCode_ = sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READONLY, nullptr);
    if (store->lastCode_ != SQLITE_OK) {
        std::string error = store->db_ ? sqlite3_errmsg(store->db_) : "out of memory";
        return Fail("preferences store " + file.string() + " cannot be read: " + error);
    }
    sqlite3_busy_timeout(store->db_, kBusyWaitMs);
    auto loaded = store->LoadAll();
    if (!loaded.ok()) {
        const bool damaged = IsCorrupt(store->lastCode_);
        return Fail("preferences store " + file.string() + (damaged ? " is damaged: " : " cannot be read: ") +
                    loaded.error() + " (nothing was changed)");
    }
    return store;
}

PreferencesStore::~PreferencesStore() { Close(); }

// Clearing db_ lets Refresh, Write and Save see that there is no file and return early; it also
// makes a second Close harmless.
void PreferencesStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

Status PreferencesStore::OpenFile() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    lastCode_ = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (lastCode_ != SQLITE_OK) return Fail(db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_busy_timeout(db_, kBusyWaitMs);  // the host may be writing at the same moment
    return Configure();
}

// Each step runs only if the one before it succeeded. When a lock interrupts them, configured_
// stays false and Refresh runs them again before loading.
Status PreferencesStore::Configure() {
    auto status = Exec("PRAGMA journal_mode=WAL");
    if (status.ok()) status = Exec("PRAGMA synchronous=FULL");
    if (status.ok()) status = CreateTable();
    configured_ = status.ok();
    return status;
}

// The value column has no declared type, so SQLite stores integers and text as they were bound.
// LoadAll tells the two apart by that type; a TEXT column would turn 5 into '5'.
Status PreferencesStore::CreateTable() {
    return Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
}

Status PreferencesStore::LoadAll() {
    if (!db_) return Fail("no store file");
    // The version is taken before the read: a commit in between makes the next Refresh read
    // again instead of going unseen.
    long long version = DataVersion();
    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select.stmt) {
        lastCode_ = sqlite3_errcode(db_);
        std::string error = sqlite3_errmsg(db_);
        // Someone dropped the table (or made the file without it): it is made again, empty.
        if (error.starts_with("no such table") && !readOnly_ && CreateTable().ok()) return LoadAll();
        return Fail(error);
    }
    // Rows collect here and replace values_ only after the last one was read, so a failure midway
    // leaves the old values whole.
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> loaded;
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0)),
                        size_t(sqlite3_column_bytes(select.stmt, 0)));
        switch (sqlite3_column_type(select.stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select.stmt, 1);
                // 3000000000 is above INT_MAX, 2147483647, so such a row is skipped and its key
                // reads as missing.
                if (v >= INT_MIN && v <= INT_MAX) loaded.emplace(std::move(key), int(v));
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 1));
                loaded.emplace(std::move(key), std::string(text, size_t(sqlite3_column_bytes(select.stmt, 1))));
                break;
            }
            default: break;  // values of other types are not ours; they read as missing
        }
    }
    if (rc != SQLITE_DONE) {
        lastCode_ = rc;
        return Fail(sqlite3_errmsg(db_));
    }
    lastCode_ = SQLITE_OK;
    values_ = std::move(loaded);
    // What we wrote while the store was busy stays ours until it reaches the file.
    for (const auto& [key, value] : pendingWrites_) {
        // Replayed in order: with a=1, a=2 and a deletion of a waiting, a ends up missing.
        if (value)
            values_.insert_or_assign(key, *value);
        else if (auto it = values_.find(key); it != values_.end())
            values_.erase(it);
    }
    dataVersion_ = version;
    return Ok();
}

// SQLite changes this number for a connection only when another one commits. -1 stands for a
// closed store or a failed look.
long long PreferencesStore::DataVersion() const {
    if (!db_) return -1;
    Statement pragma(db_, "PRAGMA data_version");
    if (!pragma.stmt || sqlite3_step(pragma.stmt) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(pragma.stmt, 0);
}

bool PreferencesStore::Refresh() {
    if (!db_) return false;
    // A busy store is looked at without waiting, once a frame, until it is free.
    const bool retrying = loadPending_ || !pendingWrites_.empty();
    // The first meeting with a lock may wait up to kBusyWaitMs, 2000 ms. Once something is left
    // over, the wait is set to zero so that frames do not stall, and it is restored at the end.
    if (retrying) sqlite3_busy_timeout(db_, 0);
    FlushPendingWrites();
    bool reloaded = false;
    if (loadPending_ || DataVersion() != dataVersion_) {
        // A store that was busy during Open may have no WAL mode or table yet, so the setup is
        // finished before reading.
        Status loaded = configured_ ? Ok() : Configure();
        if (loaded.ok()) loaded = LoadAll();
        if (loaded.ok()) {
            if (loadPending_) Log("Preferences store " + file_.string() + " is readable again");
            loadPending_ = false;
            reloaded = true;
        } else if (IsBusy(lastCode_)) {
            loadPending_ = true;  // the last values stay meanwhile
        } else {
            LogError("Preferences store " + file_.string() + " could not be re-read: " + loaded.error());
        }
    }
    if (retrying) sqlite3_busy_timeout(db_, kBusyWaitMs);
    return reloaded;
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    }
    return std::string(defaultValue);
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> PreferencesStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

PreferencesStore::Type PreferencesStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Type::Missing;
    return std::holds_alternative<int>(it->second) ? Type::Int : Type::String;
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    Value v = value;
    // Write comes first because its Refresh may replace the whole of values_, and the new value
    // has to land on top of that. With no file open Write does nothing and the value stays in
    // memory.
    Write(key, &v);
    values_.insert_or_assign(std::string(key), std::move(v));
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Value v = std::string(value);
    Write(key, &v);
    values_.insert_or_assign(std::string(key), std::move(v));
}

void PreferencesStore::DeleteKey(std::string_view key) {
    Write(key, nullptr);
    // Erasing by a string_view key needs C++23, so the iterator from find is used.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PreferencesStore::DeleteAll() {
    if (db_) {
        auto deleted = Exec("DELETE FROM prefs");
        if (!deleted.ok()) LogError("Preferences store " + file_.string() + ": " + deleted.error());
    }
    // Waiting writes are older than the deletion; flushed later, they would bring keys back.
    pendingWrites_.clear();
    values_.clear();
}

void PreferencesStore::Write(std::string_view key, const Value* value) {
    if (!db_) return;
    // Take in whatever another process wrote first, so our memory copy stays whole.
    Refresh();
    // Refresh has just tried the queue. If a=1 is still waiting, writing a=2 now would let the
    // later flush put 1 back.
    if (!pendingWrites_.empty()) {
        // Keep the order of writes: this one waits behind those not yet written.
        pendingWrites_.emplace_back(std::string(key), value ? std::optional<Value>(*value) : std::nullopt);
        return;
    }
    int rc = WriteRow(key, value);
    if (rc == SQLITE_DONE) return;
    if (IsBusy(rc)) {
        LogWarning("Preferences store " + file_.string() + " is busy; the write is retried at the next frames");
        pendingWrites_.emplace_back(std::string(key), value ? std::optional<Value>(*value) : std::nullopt);
        return;
    }
    LogError("Preferences store " + file_.string() + " write failed: " + sqlite3_errmsg(db_));
    // Our own commits leave data_version as it is, so the version seen by Refresh() stays: taking
    // it again here would hide a write another process made since.
}

// Success is SQLITE_DONE, not SQLITE_OK, as neither statement returns rows. Outside an explicit
// transaction the step commits by itself, so no separate commit follows.
int PreferencesStore::WriteRow(std::string_view key, const Value* value) {
    Statement stmt(db_, value ? "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"
                              : "DELETE FROM prefs WHERE key = ?1");
    if (!stmt.stmt) return sqlite3_errcode(db_);
    sqlite3_bind_text(stmt.stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int64(stmt.stmt, 2, *i);
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt.stmt, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
    }
    return sqlite3_step(stmt.stmt);
}

void PreferencesStore::FlushPendingWrites() {
    while (!pendingWrites_.empty()) {
        const auto& [key, value] = pendingWrites_.front();
        int rc = WriteRow(key, value ? &*value : nullptr);
        if (IsBusy(rc)) return;  // still busy: the next frame tries again
        // A failure other than busy is logged and the write dropped, so one bad row cannot hold up
        // those behind it.
        if (rc != SQLITE_DONE)
            LogError("Preferences store " + file_.string() + " write failed: " + sqlite3_errmsg(db_));
        pendingWrites_.erase(pendingWrites_.begin());
    }
}

void PreferencesStore::Save() {
    if (!db_) return;
    // PASSIVE copies what it can from the log without waiting for readers or writers; the rest
    // stays in the log, still committed.
    auto saved = Exec("PRAGMA wal_checkpoint(PASSIVE)");
    if (!saved.ok()) LogError("Preferences store " + file_.string() + " save failed: " + saved.error());
}

}  // namespace engine
