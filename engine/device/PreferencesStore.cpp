#include "engine/device/PreferencesStore.h"

#include <algorithm>

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(file));
    std::string error;
    if (store->OpenFile(error) && store->LoadAll(error)) return store;
    store->Close();

    // Keep the unreadable file for inspection and carry on with an empty store.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    std::filesystem::path aside = file;
    aside += ".corrupt-" + std::to_string(seconds);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path side = file;
        side += suffix;
        std::filesystem::path sideAside = aside;
        sideAside += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
    }
    LogError("Preferences store " + file.string() + " could not be read (" + error + "); " +
             (ec ? "it could not be moved aside" : "kept as " + aside.string()) +
             ", starting with an empty store");
    std::string again;
    if (!store->OpenFile(again) || !store->LoadAll(again)) {
        LogError("Preferences store " + file.string() + " cannot be created (" + again +
                 "); values live in memory only");
        store->Close();
    }
    return store;
}

PreferencesStore::~PreferencesStore() { Close(); }

void PreferencesStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PreferencesStore::OpenFile(std::string& error) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);  // the host may be writing at the same moment
    return Exec(db_, "PRAGMA journal_mode=WAL", error) &&
           Exec(db_, "PRAGMA synchronous=FULL", error) &&
           Exec(db_,
                "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) "
                "WITHOUT ROWID",
                error);
}

bool PreferencesStore::LoadAll(std::string& error) {
    if (!db_) return false;
    // The version is taken before the read: a commit in between makes the next Refresh read
    // again instead of going unseen.
    long long version = DataVersion();
    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select.stmt) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> loaded;
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0)),
                        size_t(sqlite3_column_bytes(select.stmt, 0)));
        switch (sqlite3_column_type(select.stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(select.stmt, 1);
                if (v >= INT_MIN && v <= INT_MAX) loaded.emplace(std::move(key), int(v));
                break;
            }
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 1));
                loaded.emplace(std::move(key),
                               std::string(text, size_t(sqlite3_column_bytes(select.stmt, 1))));
                break;
            }
            default: break;  // values of other types are not ours; they read as missing
        }
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    values_ = std::move(loaded);
    dataVersion_ = version;
    return true;
}

long long PreferencesStore::DataVersion() const {
    if (!db_) return -1;
    Statement pragma(db_, "PRAGMA data_version");
    if (!pragma.stmt || sqlite3_step(pragma.stmt) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(pragma.stmt, 0);
}

bool PreferencesStore::Refresh() {
    if (!db_) return false;
    long long version = DataVersion();
    if (version == dataVersion_) return false;
    std::string error;
    if (!LoadAll(error)) {
        LogError("Preferences store " + file_.string() + " could not be re-read: " + error);
        return false;
    }
    return true;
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
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PreferencesStore::DeleteAll() {
    std::string error;
    if (db_ && !Exec(db_, "DELETE FROM prefs", error))
        LogError("Preferences store " + file_.string() + ": " + error);
    values_.clear();
}

void PreferencesStore::Write(std::string_view key, const Value* value) {
    if (!db_) return;
    // Take in whatever another process wrote first, so our memory copy stays whole.
    Refresh();
    Statement stmt(db_, value ? "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"
                              : "DELETE FROM prefs WHERE key = ?1");
    if (!stmt.stmt) {
        LogError("Preferences store " + file_.string() + ": " + sqlite3_errmsg(db_));
        return;
    }
    sqlite3_bind_text(stmt.stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int64(stmt.stmt, 2, *i);
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt.stmt, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
    }
    if (sqlite3_step(stmt.stmt) != SQLITE_DONE)
        LogError("Preferences store " + file_.string() + " write failed: " + sqlite3_errmsg(db_));
    // Our own commits leave data_version as it is, so the version seen by Refresh() stays: taking
    // it again here would hide a write another process made since.
}

void PreferencesStore::Save() {
    std::string error;
    if (db_ && !Exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", error))
        LogError("Preferences store " + file_.string() + " save failed: " + error);
}

}  // namespace engine
