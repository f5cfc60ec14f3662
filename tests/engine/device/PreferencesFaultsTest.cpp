// The preferences store meets files that are not what it left: busy, locked, corrupt, without
// its table, a folder. Only what SQLite calls corrupt is moved aside; everything else is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/device/PreferencesStore.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

// A second connection, as the host process would hold one.
struct HostConnection {
    sqlite3* db = nullptr;
    explicit HostConnection(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
    ~HostConnection() { sqlite3_close(db); }
    void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

// The host's own store: the table, scene_id = 1, in the default (rollback) journal mode.
void HostStore(const fs::path& file) {
    HostConnection host(file);
    host.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    host.Exec("INSERT INTO prefs VALUES ('scene_id', 1)");
}

void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

int AsideCount(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with("preferences.db.corrupt-")) ++n;
    return n;
}

struct FaultCase {
    const char* what;
    std::function<void(const fs::path&)> make;
    int sceneId;          // what the store reads for scene_id once open
    int asideCopies;      // files moved aside
    bool hasFile;         // status() ok
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class PreferencesFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    PreferencesFaults() { engine::SetLogToStderr(false); }
    ~PreferencesFaults() override { engine::SetLogToStderr(true); }
    testsupport::TempFolder temp{"prefs-faults"};
    const fs::path file = temp.path() / "preferences.db";
};

TEST_P(PreferencesFaults, EndOnAKeptStore) {
    const auto& c = GetParam();
    c.make(file);
    engine::LogCapture log;
    auto store = engine::PreferencesStore::Open(file);
    EXPECT_EQ(store->GetInt("scene_id", -1), c.sceneId);
    EXPECT_EQ(AsideCount(temp.path()), c.asideCopies);
    EXPECT_EQ(store->status().ok(), c.hasFile) << store->status().error();
    if (!c.hasFile) {
        EXPECT_NE(store->status().error().find(file.string()), std::string::npos);
    }
    // The store takes writes either way; with a file they survive a reopen.
    store->SetInt("from_unity", 1);
    EXPECT_EQ(store->GetInt("from_unity", -1), 1);
    store.reset();
    if (c.hasFile) {
        EXPECT_EQ(engine::PreferencesStore::Open(file)->GetInt("from_unity", -1), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesFaults,
    ::testing::Values(
        FaultCase{"healthy host store", HostStore, 1, 0, true},
        FaultCase{"not a database", [](const fs::path& f) { WriteBytes(f, std::string(4096, 'x')); }, -1, 1, true},
        FaultCase{"corrupt pages",
                  [](const fs::path& f) {
                      HostStore(f);
                      {
                          HostConnection host(f);
                          host.Exec("PRAGMA journal_mode=DELETE");
                          for (int i = 0; i < 200; ++i)
                              host.Exec(("INSERT INTO prefs VALUES ('k" + std::to_string(i) + "', '" +
                                         std::string(100, 'v') + "')")
                                            .c_str());
                      }
                      // The header stays, the pages after it are noise.
                      std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                      io.seekp(4096);
                      std::string noise(8192, '\xA5');
                      io.write(noise.data(), std::streamsize(noise.size()));
                  },
                  -1, 1, true},
        FaultCase{"table missing",
                  [](const fs::path& f) {
                      HostConnection host(f);
                      host.Exec("CREATE TABLE other (x)");
                  },
                  -1, 0, true},
        FaultCase{"folder at the path", [](const fs::path& f) { fs::create_directories(f / "inside"); }, -1, 0,
                  false}));

// A store the host holds locked for longer than the busy wait is kept; its values appear once the
// lock goes, and what the module wrote meanwhile reaches the file.
TEST_F(PreferencesFaults, LockedStoreIsWaitedForAndKept) {
    HostStore(file);
    HostConnection host(file);
    host.Exec("BEGIN EXCLUSIVE");
    engine::LogCapture log;
    auto store = engine::PreferencesStore::Open(file);
    EXPECT_EQ(AsideCount(temp.path()), 0);
    EXPECT_TRUE(store->status().ok());
    store->SetInt("from_unity", 1);  // cannot reach the file yet
    EXPECT_EQ(store->GetInt("from_unity", -1), 1);
    EXPECT_FALSE(store->Refresh());  // still locked: the last values stay
    EXPECT_EQ(store->GetInt("from_unity", -1), 1);

    host.Exec("COMMIT");
    EXPECT_TRUE(store->Refresh());
    EXPECT_EQ(store->GetInt("scene_id", -1), 1);
    EXPECT_EQ(store->GetInt("from_unity", -1), 1);
    store.reset();
    auto reopened = engine::PreferencesStore::Open(file);
    EXPECT_EQ(reopened->GetInt("scene_id", -1), 1);
    EXPECT_EQ(reopened->GetInt("from_unity", -1), 1);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(PreferencesFaults, TwoCorruptFilesInOneSecondKeepBothCopies) {
    WriteBytes(file, "first noise " + std::string(4096, '1'));
    engine::PreferencesStore::Open(file);
    WriteBytes(file, "second noise " + std::string(4096, '2'));
    engine::PreferencesStore::Open(file);
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(temp.path()))
        if (e.path().filename().string().starts_with("preferences.db.corrupt-")) kept.push_back(testsupport::ReadFile(e.path()));
    ASSERT_EQ(kept.size(), 2u);
    std::sort(kept.begin(), kept.end());
    EXPECT_TRUE(kept[0].starts_with("first noise"));
    EXPECT_TRUE(kept[1].starts_with("second noise"));
}

}  // namespace
