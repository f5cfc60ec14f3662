#pragma once
// The preferences store: integers and strings by key in an SQLite file shared with the host.
//
// Contract:
// - Reads come from memory. Refresh() (the engine calls it once a frame) asks SQLite whether any
//   other connection wrote the file since the last look (PRAGMA data_version) and reloads it only
//   then, so a value the host writes from another process is seen at the next frame.
// - Every Set/Delete is committed at once in WAL mode with full sync: it survives the process
//   ending right after the call. Save() checkpoints the log into the main file; nothing is lost
//   without it.
// - A key holds one type. A key set as an integer reads as the default through GetString and the
//   other way round.
// - Only a file SQLite itself reports as corrupt or not a database is renamed to
//   "<name>.corrupt-<seconds>" ("-2", "-3"... for more in the same second); an error naming both
//   files is logged and the store starts empty at the original path.
// - A store another process holds busy or locked is never moved: Open waits a little, then keeps
//   it; reads keep the last values and each Refresh looks again without waiting. Writes made
//   meanwhile are kept in memory and reach the file, in order, once it is free.
// - A store without its table gets the table. A folder (or anything else unusable) at the path
//   is an error naming the path: status() says so and the values live in memory only.
// - Main thread only (one connection, no locking of the memory copy).
//
// Usage:
//   auto prefs = engine::PreferencesStore::Open(dataFolder / "prefs.db");
//   prefs->SetInt("scene_id", 0);
//   int scene = prefs->GetInt("scene_id", -1);
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/base/Result.h"

struct sqlite3;

namespace engine {

class PreferencesStore {
public:
    static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& file);
    // For tools that only look: the store as it is, or why it cannot be read (damaged, busy, not
    // a store). Nothing on the disk changes, whatever the file holds: a damaged store is not
    // moved aside, a missing table is not made, no log mode is set. Its writes fail.
    static Result<std::unique_ptr<PreferencesStore>> OpenReadOnly(const std::filesystem::path& file);
    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // Every key, sorted, and which type a key holds (tools that list the store).
    enum class Type { Missing, Int, String };
    std::vector<std::string> Keys() const;
    Type TypeOf(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();

    // Reloads when another connection changed the file; returns whether it did.
    bool Refresh();

    const std::filesystem::path& File() const { return file_; }
    // Whether the store has its file; a failure names the path and why.
    const Status& status() const { return status_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Value = std::variant<int, std::string>;

    explicit PreferencesStore(std::filesystem::path file) : file_(std::move(file)) {}
    static constexpr int kBusyWaitMs = 2000;

    Status OpenFile();
    Status Configure();  // journal mode, sync, the table
    Status CreateTable();
    Status LoadAll();
    Status Exec(const char* sql);
    void Close();
    void Write(std::string_view key, const Value* value);  // null deletes
    int WriteRow(std::string_view key, const Value* value);  // the SQLite result code
    void FlushPendingWrites();
    long long DataVersion() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    long long dataVersion_ = -1;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    int lastCode_ = 0;                 // SQLite code of the last failed step
    bool loadPending_ = false;         // the store was busy: read it at the next Refresh
    bool configured_ = false;
    bool readOnly_ = false;  // OpenReadOnly: the file is never changed
    std::vector<std::pair<std::string, std::optional<Value>>> pendingWrites_;  // empty value deletes
    Status status_;
};

}  // namespace engine
