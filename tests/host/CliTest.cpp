// The command's options and errors: help on every subcommand, and a clear message for each kind
// of bad input, before anything runs.
#include "HostTestSupport.h"
#include "tests/support/CaseName.h"

namespace hosttest {
namespace {

// Each entry is the word path to one command, and the empty first entry stands for the bare
// program. A group such as prefs is listed by itself and again with each of its subcommands, since
// each level must answer help for itself. A new subcommand is covered only once it is added to
// this table.
TEST(CliHelp, EverySubcommandHasHelp) {
    const std::vector<std::vector<std::string>> commands = {
        {}, {"run"}, {"demo"}, {"prefs"}, {"prefs", "list"}, {"prefs", "get"}, {"prefs", "set"},
        {"prefs", "delete"}, {"devserver"}, {"pack"}};
    // Taken by value because the help flag is appended below, while the table is const.
    for (auto args : commands) {
        // Picked before the flag is appended, so the label is the innermost word: "get" for prefs
        // get. It serves only the failure messages.
        std::string name = args.empty() ? "qorvote" : args.back();
        args.push_back("--help");
        auto r = Cli(args);
        // Asking for help counts as success: exit code 0, text on standard output and nothing on
        // standard error.
        EXPECT_EQ(r.code, 0) << name;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << name << "\n" << r.out;
        EXPECT_EQ(r.err, "") << name;
    }
}

TEST(CliHelp, RunHelpNamesTheHostKeysAndBuilds) {
    auto r = Cli({"run", "--help"});
    // These are looked for as plain substrings, so wording and layout of the help may change
    // freely while a renamed or dropped option fails here. The last one, "dispatcher", is a value
    // rather than an option.
    for (const char* part : {"--feature", "--scene-id", "--locale", "--club", "--team", "--game-mode",
                             "--current-game", "--screen", "--grant", "--data", "--seconds", "--real-time",
                             "--script", "--screenshot-at", "--screenshot-every", "--server", "--fault",
                             "dispatcher"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

struct BadCase {
    const char* name;  // of the case in the test list
    std::vector<std::string> args;
    std::string message;  // part of the error
};
// The case's name in the test list and in failure messages, rather than its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << testsupport::CaseName(c.name); }

// Joins the host fixture, whose root folder holds the output, with one row of the table per test.
class CliErrors : public HostTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliErrors, FailWithAClearMessageAndRunNothing) {
    const auto& c = GetParam();
    // A copy, because the parameter is const and the output folder may be added to it.
    std::vector<std::string> args = c.args;
    // Any run that slipped through would write here; nothing must.
    if (!args.empty() && args[0] == "run") {
        // Only run cases get the folder. The emptiness test in the condition comes first because
        // the no_subcommand case has no args[0] to read.
        args.push_back("--out");
        args.push_back((root / "out").string());
    }
    auto r = Cli(args);
    // Any non-zero code will do here, as the table mixes several kinds of error. The tests below
    // that feed in bad files expect exactly 2.
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
    EXPECT_FALSE(fs::exists(root / "out" / "summary.txt"));
    EXPECT_FALSE(fs::exists(root / "out" / "module.log"));
}

// Each message is a fragment of the expected error, so a row can be as loose as the offending word
// ("quiz") or pin a whole phrase. The two seconds rows differ on purpose: "soon" does not parse as
// a number, while "0" does and is then refused for its range.
INSTANTIATE_TEST_SUITE_P(
    Table, CliErrors,
    ::testing::Values(
        BadCase{"no_subcommand", {}, "A subcommand is required"},
        BadCase{"unknown_subcommand", {"fly"}, "fly"},
        BadCase{"unknown_option", {"run", "--nope"}, "--nope"},
        BadCase{"unknown_feature", {"run", "--feature", "quiz"}, "quiz"},
        BadCase{"unknown_build", {"run", "--build", "nightly"}, "nightly"},
        BadCase{"facepaint_with_scene_id", {"run", "--feature", "facepaint", "--scene-id", "1"}, "excludes"},
        BadCase{"club_with_team", {"run", "--club", "RVL", "--team", "Montalba"}, "excludes"},
        BadCase{"seconds_not_a_number", {"run", "--seconds", "soon"}, "--seconds"},
        BadCase{"seconds_zero", {"run", "--seconds", "0"}, "--seconds must be more than 0"},
        BadCase{"screen_without_height", {"run", "--screen", "1080"}, "--screen: expected WIDTHxHEIGHT"},
        BadCase{"screen_too_small", {"run", "--screen", "4x4"}, "--screen must be between"},
        BadCase{"set_int_not_an_integer", {"run", "--set-int", "game_mode=live"}, "--set-int: expected KEY=INTEGER"},
        BadCase{"set_without_value", {"run", "--set", "novalue"}, "--set: expected KEY=VALUE"},
        BadCase{"fault_unknown_kind", {"run", "--fault", "/qor/x.xml=explode"}, "unknown kind \"explode\""},
        BadCase{"fault_path_without_slash", {"run", "--fault", "qor/x.xml=drop"}, "expected /PATH=KIND"},
        BadCase{"fault_status_not_a_number", {"run", "--fault", "/qor/x.xml=status:abc"}, "is not a number"},
        BadCase{"server_not_http", {"run", "--server", "ftp://127.0.0.1:1"}, "--server must be an http:// or https:// address"},
        BadCase{"server_with_fault", {"run", "--server", "https://127.0.0.1:1", "--fault", "/a=drop"}, "excludes"},
        BadCase{"unknown_team", {"run", "--team", "Nowhere United"}, "unknown team \"Nowhere United\""},
        BadCase{"script_missing", {"run", "--script", "/nonexistent/script.txt"}, "cannot read the script"},
        BadCase{"settings_missing", {"run", "--settings", "/nonexistent/x.settings"}, "--settings"},
        BadCase{"on_request_unknown_answer", {"run", "--on-request", "maybe"}, "maybe"},
        BadCase{"demo_unknown_scenario", {"demo", "no-such-demo"}, "no scenario \"no-such-demo\""},
        BadCase{"prefs_without_subcommand", {"prefs"}, "A subcommand is required"},
        BadCase{"prefs_get_without_key", {"prefs", "get"}, "key is required"},
        BadCase{"prefs_set_without_value", {"prefs", "set", "scene_id"}, "value is required"},
        BadCase{"pack_missing_folder", {"pack", "/nonexistent/folder", "out"}, "/nonexistent/folder"},
        BadCase{"devserver_port_out_of_range", {"devserver", "--port", "70000"}, "70000"}));

TEST_F(HostTest, BadSettingsNameTheSettingButNeverAValue) {
    const std::string secret = "Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Zq9Z";  // 40 characters, but the key below is wrong
    std::string text = ReadFile(SourceDir() / "content" / "settings" / "dev.settings");
    // Only this one line of the development settings is replaced, so the other settings stay as
    // they are in the tree.
    auto at = text.find("vote_signing_key = ");
    ASSERT_NE(at, std::string::npos);
    auto end = text.find('\n', at);
    // The newline at end is not part of the replaced span. If the key were on the last line
    // without one, end would be npos and the replacement would run to the end of the text.
    text.replace(at, end - at, "vote_signing_key = " + secret + "!");
    WriteFile(root / "bad.settings", text);
    auto r = Cli({"run", "--settings", (root / "bad.settings").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("vote_signing_key"), std::string::npos) << r.err;
    // The search leaves out the trailing "!", so a message quoting the value with or without its
    // last character would still be caught, on either stream.
    EXPECT_EQ(r.err.find(secret), std::string::npos);
    EXPECT_EQ(r.out.find(secret), std::string::npos);
}

TEST_F(HostTest, ScenarioErrorsNameTheFile) {
    WriteFile(root / "demos" / "broken.demo", "locale = en-GB\nthis line has no equals sign\n");
    auto r = Cli({"demo", "--demos", (root / "demos").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    // The number after the file name is the line, counted from 1: the locale line is 1 and the one
    // without an equals sign is 2.
    EXPECT_NE(r.err.find("broken.demo:2"), std::string::npos) << r.err;

    // The command is given a folder and no scenario name, so the first bad file has to go, or its
    // error could come up again in place of the one expected next.
    fs::remove(root / "demos" / "broken.demo");
    // This line has a proper key = value form, so it gets past the check above and fails on the
    // unknown key instead.
    WriteFile(root / "demos" / "typo.demo", "locale = en-GB\nsecconds = 3\n");
    r = Cli({"demo", "--demos", (root / "demos").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown option \"secconds\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root / "out" / "typo" / "summary.txt"));
}

TEST(CliDemo, ListsTheScenariosOfTheTree) {
    auto r = Cli({"demo", "--list"});
    EXPECT_EQ(r.code, 0) << r.err;
    // The two spaces after the name tie the match to a list entry with its column gap, not to a
    // mention of the word in running text.
    EXPECT_NE(r.out.find("dispatcher  "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hosttest

namespace hosttest {
namespace {

// The server commands end on their own with --for, and fail with the shared exit code.
TEST_F(HostTest, DevserverServesForAWhileAndStops) {
    // Port 0 lets the system pick a free port, so the test cannot clash with another server on the
    // machine. Without --for the call would not come back by itself.
    auto r = Cli({"devserver", "--port", "0", "--no-tls", "--quiet", "--for", "0.2", "--data", (root / "srv").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("serving "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stopped; 0 votes received"), std::string::npos) << r.out;

    // Writing a file and removing it leaves an existing but empty folder. That is a different
    // error from the missing folder in the table above.
    WriteFile(root / "empty" / ".keep", "");
    fs::remove(root / "empty" / ".keep");
    auto pack = Cli({"pack", (root / "empty").string(), (root / "out" / "Android").string()});
    EXPECT_EQ(pack.code, 2);
    EXPECT_NE(pack.err.find("qorvote pack: no files to pack"), std::string::npos) << pack.err;
}

}  // namespace
}  // namespace hosttest
