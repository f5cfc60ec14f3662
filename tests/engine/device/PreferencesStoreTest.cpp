// The preferences store on a real SQLite file, with a second process writing to it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/PreferencesStore.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

class PreferencesStoreTest : public ::testing::Test {
protected:
    PreferencesStoreTest() { engine::SetLogToStderr(false); }
    ~PreferencesStoreTest() override { engine::SetLogToStderr(true); }

    // Runs body in a child process and waits for it; the child ends with _exit, skipping every
    // destructor, as a killed host or module would.
    template <class F>
    void InOtherProcess(F body) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    testsupport::TempFolder temp{"prefs"};
    const fs::path& folder = temp.path();
    const fs::path file = folder / "preferences.db";
};

TEST_F(PreferencesStoreTest, TypesDefaultsAndDelete) {
    auto prefs = engine::PreferencesStore::Open(file);
    EXPECT_EQ(prefs->GetInt("scene_id", -1), -1);
    EXPECT_EQ(prefs->GetString("feature_locale", "es-ES"), "es-ES");
    prefs->SetInt("scene_id", 1);
    prefs->SetString("feature_locale", "en-GB");
    prefs->SetString("empty", "");
    EXPECT_EQ(prefs->GetInt("scene_id", -1), 1);
    EXPECT_EQ(prefs->GetString("feature_locale"), "en-GB");
    // A key of the other type reads as the default.
    EXPECT_EQ(prefs->GetString("scene_id", "none"), "none");
    EXPECT_EQ(prefs->GetInt("feature_locale", 7), 7);
    // An empty string is a value, not a missing key.
    EXPECT_EQ(prefs->GetString("empty", "default"), "");
    EXPECT_TRUE(prefs->HasKey("empty"));
    // Changing the type of a key.
    prefs->SetString("scene_id", "one");
    EXPECT_EQ(prefs->GetInt("scene_id", -1), -1);
    EXPECT_EQ(prefs->GetString("scene_id"), "one");
    prefs->DeleteKey("scene_id");
    EXPECT_FALSE(prefs->HasKey("scene_id"));
    EXPECT_EQ(prefs->GetString("scene_id", "gone"), "gone");
    prefs->SetString("vote-Game 1 & \"2\"", "r\xc3\xa9");  // keys and values are any text
    EXPECT_EQ(prefs->GetString("vote-Game 1 & \"2\""), "r\xc3\xa9");
}

TEST_F(PreferencesStoreTest, PersistsAcrossReopenAndAbruptExit) {
    {
        auto prefs = engine::PreferencesStore::Open(file);
        prefs->SetInt("share_data", 1);
        prefs->SetString("pots", "r7");
        prefs->Save();
    }
    // A writer that dies right after its write, with no Save and no close.
    InOtherProcess([&] {
        auto prefs = engine::PreferencesStore::Open(file).release();  // never closed
        prefs->SetInt("Player of the Season", 0);
    });
    auto reopened = engine::PreferencesStore::Open(file);
    EXPECT_EQ(reopened->GetInt("share_data", -1), 1);
    EXPECT_EQ(reopened->GetString("pots"), "r7");
    EXPECT_EQ(reopened->GetInt("Player of the Season", -1), 0);
    reopened->DeleteAll();
    EXPECT_FALSE(engine::PreferencesStore::Open(file)->HasKey("pots"));
}

TEST_F(PreferencesStoreTest, SecondProcessWriteSeenAtNextRefresh) {
    auto prefs = engine::PreferencesStore::Open(file);
    prefs->SetInt("scene_id", -1);
    prefs->SetString("keep", "mine");
    EXPECT_FALSE(prefs->Refresh());  // our own write is not an outside change

    InOtherProcess([&] {
        auto host = engine::PreferencesStore::Open(file);
        host->SetInt("scene_id", 1);
        host->SetString("facepaint_url", "https://content.test/qor/shared/Unity/ABC/UnityAssetBundles/");
        host->DeleteKey("keep");
    });
    // Until the frame's check, reads come from memory.
    EXPECT_EQ(prefs->GetInt("scene_id", 0), -1);
    EXPECT_TRUE(prefs->Refresh());
    EXPECT_EQ(prefs->GetInt("scene_id", 0), 1);
    EXPECT_EQ(prefs->GetString("facepaint_url"),
              "https://content.test/qor/shared/Unity/ABC/UnityAssetBundles/");
    EXPECT_FALSE(prefs->HasKey("keep"));
    EXPECT_FALSE(prefs->Refresh());

    // A write of ours right after an outside one keeps both.
    InOtherProcess([&] { engine::PreferencesStore::Open(file)->SetInt("from_unity", 1); });
    prefs->SetString("username", "u");
    EXPECT_EQ(prefs->GetInt("from_unity", -1), 1);
    EXPECT_EQ(engine::PreferencesStore::Open(file)->GetString("username"), "u");
}

TEST_F(PreferencesStoreTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just some bytes that happen to be here............";
    }
    engine::LogCapture log;
    auto prefs = engine::PreferencesStore::Open(file);
    EXPECT_FALSE(prefs->HasKey("scene_id"));
    prefs->SetInt("scene_id", 0);
    EXPECT_EQ(engine::PreferencesStore::Open(file)->GetInt("scene_id", -1), 0);

    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("preferences.db.corrupt-")) {
            ++aside;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_TRUE(text.starts_with("this is not a database"));
        }
    }
    EXPECT_EQ(aside, 1);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("could not be read"), std::string::npos);
    EXPECT_NE(lines[0].text.find("kept as"), std::string::npos);
}

}  // namespace
