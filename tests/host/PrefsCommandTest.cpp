// `qorvote prefs` on a real store file: what one command writes the next one reads, with the
// key's type kept.
#include "HostTestSupport.h"

#include "engine/device/PreferencesStore.h"

namespace hosttest {
namespace {

class PrefsCommand : public HostTest {
protected:
    CliResult Prefs(std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.push_back("--data");
        args.push_back((root / "data").string());
        return Cli(args);
    }
};

TEST_F(PrefsCommand, SetGetListDelete) {
    EXPECT_EQ(Prefs({"set", "scene_id", "1"}).code, 0);                 // known integer key
    EXPECT_EQ(Prefs({"set", "feature_locale", "en-GB"}).code, 0);       // known string key
    EXPECT_EQ(Prefs({"set", "answer", "42"}).code, 0);                  // unknown: text
    EXPECT_EQ(Prefs({"set", "count", "7", "--int"}).code, 0);
    EXPECT_EQ(Prefs({"set", "vote-G1", "a \"quoted\" id"}).code, 0);

    auto list = Prefs({"list"});
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out,
              "answer (string) = \"42\"\n"
              "count (int) = 7\n"
              "feature_locale (string) = \"en-GB\"\n"
              "scene_id (int) = 1\n"
              "vote-G1 (string) = \"a \\\"quoted\\\" id\"\n");
    EXPECT_EQ(Prefs({"get", "scene_id"}).out, "1\n");
    EXPECT_EQ(Prefs({"get", "feature_locale"}).out, "en-GB\n");

    // The store is the one the module reads: same file, same types.
    {
        auto store = engine::PreferencesStore::Open(root / "data" / "preferences.db");
        EXPECT_EQ(store->GetInt("scene_id", -1), 1);
        EXPECT_EQ(store->GetString("feature_locale"), "en-GB");
        EXPECT_EQ(store->GetInt("count", 0), 7);
    }

    EXPECT_EQ(Prefs({"delete", "scene_id"}).code, 0);
    auto missing = Prefs({"get", "scene_id"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no key \"scene_id\""), std::string::npos);
    EXPECT_EQ(Prefs({"delete", "scene_id"}).code, 1);
}

TEST_F(PrefsCommand, IntegerKeysRefuseText) {
    auto r = Prefs({"set", "game_mode", "live"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("holds an integer"), std::string::npos) << r.err;
    // An existing integer key keeps its type too; --string overrides on purpose.
    EXPECT_EQ(Prefs({"set", "level", "3", "--int"}).code, 0);
    EXPECT_EQ(Prefs({"set", "level", "three"}).code, 2);
    EXPECT_EQ(Prefs({"set", "level", "three", "--string"}).code, 0);
    EXPECT_EQ(Prefs({"list"}).out, "level (string) = \"three\"\n");
}

// list and get report a damaged store and leave it exactly as it was, for inspection.
TEST_F(PrefsCommand, ReadingADamagedStoreChangesNothing) {
    fs::create_directories(root / "data");
    const fs::path file = root / "data" / "preferences.db";
    const std::string damaged = "SQLite format 3" + std::string(4081, '\x5a');
    for (const auto& args : std::vector<std::vector<std::string>>{{"list"}, {"get", "scene_id"}}) {
        WriteFile(file, damaged);
        auto r = Prefs(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root / "data")) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"preferences.db"}) << args[0];
        EXPECT_EQ(ReadFile(file), damaged) << args[0];
    }
}

TEST_F(PrefsCommand, ReadingAMissingStoreCreatesNothing) {
    auto r = Prefs({"list"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no preferences store"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "data" / "preferences.db"));
}

}  // namespace
}  // namespace hosttest

namespace hosttest {
namespace {

// `qorvote pack` writes a package and its manifest; `qorvote devserver` serves until its time.
TEST_F(HostTest, PackAndServe) {
    WriteFile(root / "team" / "Masks" / "stripes.png", "not really a picture");
    WriteFile(root / "team" / "hashtags.txt", "#Qorvote");
    auto r = Cli({"pack", (root / "team").string(), (root / "out" / "Android").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("packed 2 files"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(root / "out" / "Android" / "facepaintbundle"));
    EXPECT_TRUE(fs::exists(root / "out" / "Android" / "Android"));

    auto s = Cli({"devserver", "--port", "0", "--for", "0.2", "--quiet", "--data", (root / "server").string()});
    ASSERT_EQ(s.code, 0) << s.err;
    EXPECT_NE(s.out.find("at https://127.0.0.1:"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("trust this CA: "), std::string::npos);
    EXPECT_NE(s.out.find("stopped; 0 votes received"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "server" / "devserver-ca.pem"));
}

}  // namespace
}  // namespace hosttest
