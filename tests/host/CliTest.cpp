// The command's options and errors: help on every subcommand, and a clear message for each kind
// of bad input, before anything runs.
#include "HostTestSupport.h"

namespace hosttest {
namespace {

TEST(CliHelp, EverySubcommandHasHelp) {
    const std::vector<std::vector<std::string>> commands = {
        {}, {"run"}, {"demo"}, {"prefs"}, {"prefs", "list"}, {"prefs", "get"}, {"prefs", "set"},
        {"prefs", "delete"}, {"devserver"}, {"pack"}};
    for (auto args : commands) {
        std::string name = args.empty() ? "qorvote" : args.back();
        args.push_back("--help");
        auto r = Cli(args);
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << name << "\n" << r.out;
        EXPECT_EQ(r.err, "") << name;
    }
}

TEST(CliHelp, RunHelpNamesTheHostKeysAndBuilds) {
    auto r = Cli({"run", "--help"});
    for (const char* part : {"--feature", "--scene-id", "--locale", "--club", "--team", "--game-mode",
                             "--current-game", "--screen", "--grant", "--data", "--seconds", "--real-time",
                             "--script", "--screenshot-at", "--screenshot-every", "--server", "--fault",
                             "dispatcher"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

struct BadCase {
    std::vector<std::string> args;
    std::string message;  // part of the error
};

class CliErrors : public HostTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliErrors, FailWithAClearMessageAndRunNothing) {
    const auto& c = GetParam();
    std::vector<std::string> args = c.args;
    // Any run that slipped through would write here; nothing must.
    if (!args.empty() && args[0] == "run") {
        args.push_back("--out");
        args.push_back((root / "out").string());
    }
    auto r = Cli(args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
    EXPECT_FALSE(fs::exists(root / "out" / "summary.txt"));
    EXPECT_FALSE(fs::exists(root / "out" / "module.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliErrors,
    ::testing::Values(
        BadCase{{}, "A subcommand is required"},
        BadCase{{"fly"}, "fly"},
        BadCase{{"run", "--nope"}, "--nope"},
        BadCase{{"run", "--feature", "quiz"}, "quiz"},
        BadCase{{"run", "--build", "nightly"}, "nightly"},
        BadCase{{"run", "--feature", "facepaint", "--scene-id", "1"}, "excludes"},
        BadCase{{"run", "--club", "RVL", "--team", "Montalba"}, "excludes"},
        BadCase{{"run", "--seconds", "soon"}, "--seconds"},
        BadCase{{"run", "--seconds", "0"}, "--seconds must be more than 0"},
        BadCase{{"run", "--screen", "1080"}, "--screen: expected WIDTHxHEIGHT"},
        BadCase{{"run", "--screen", "4x4"}, "--screen must be between"},
        BadCase{{"run", "--set-int", "game_mode=live"}, "--set-int: expected KEY=INTEGER"},
        BadCase{{"run", "--set", "novalue"}, "--set: expected KEY=VALUE"},
        BadCase{{"run", "--fault", "/qor/x.xml=explode"}, "unknown kind \"explode\""},
        BadCase{{"run", "--fault", "qor/x.xml=drop"}, "expected /PATH=KIND"},
        BadCase{{"run", "--fault", "/qor/x.xml=status:abc"}, "is not a number"},
        BadCase{{"run", "--server", "ftp://127.0.0.1:1"}, "--server must be an http:// or https:// address"},
        BadCase{{"run", "--server", "https://127.0.0.1:1", "--fault", "/a=drop"}, "excludes"},
        BadCase{{"run", "--team", "Nowhere United"}, "unknown team \"Nowhere United\""},
        BadCase{{"run", "--script", "/nonexistent/script.txt"}, "cannot read the script"},
        BadCase{{"run", "--settings", "/nonexistent/x.settings"}, "--settings"},
        BadCase{{"run", "--on-request", "maybe"}, "maybe"},
        BadCase{{"demo", "no-such-demo"}, "no scenario \"no-such-demo\""},
        BadCase{{"prefs"}, "A subcommand is required"},
        BadCase{{"prefs", "get"}, "key is required"},
        BadCase{{"prefs", "set", "scene_id"}, "value is required"},
        BadCase{{"pack", "/nonexistent/folder", "out"}, "/nonexistent/folder"},
        BadCase{{"devserver", "--port", "70000"}, "70000"}));

TEST_F(HostTest, BadSettingsNameTheSettingButNeverAValue) {
    const std::string secret = "Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Z";  // 40 characters, but the key below is wrong
    std::string text = ReadFile(SourceDir() / "content" / "settings" / "dev.settings");
    auto at = text.find("vote_signing_key = ");
    ASSERT_NE(at, std::string::npos);
    auto end = text.find('\n', at);
    text.replace(at, end - at, "vote_signing_key = " + secret + "!");
    WriteFile(root / "bad.settings", text);
    auto r = Cli({"run", "--settings", (root / "bad.settings").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("vote_signing_key"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(secret), std::string::npos);
    EXPECT_EQ(r.out.find(secret), std::string::npos);
}

TEST_F(HostTest, ScenarioErrorsNameTheFile) {
    WriteFile(root / "demos" / "broken.demo", "locale = en-GB\nthis line has no equals sign\n");
    auto r = Cli({"demo", "--demos", (root / "demos").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("broken.demo:2"), std::string::npos) << r.err;

    fs::remove(root / "demos" / "broken.demo");
    WriteFile(root / "demos" / "typo.demo", "locale = en-GB\nsecconds = 3\n");
    r = Cli({"demo", "--demos", (root / "demos").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown option \"secconds\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root / "out" / "typo" / "summary.txt"));
}

TEST(CliDemo, ListsTheScenariosOfTheTree) {
    auto r = Cli({"demo", "--list"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("dispatcher  "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hosttest
