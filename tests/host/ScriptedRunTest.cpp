// Runs driven by an input script: what the script did shows in the summary, the log and the
// preferences store; screenshots are real PNGs of the drawn scene.
#include "HostTestSupport.h"

#include <cctype>

#include "engine/formats/Image.h"
#include "host/lib/Scenario.h"

namespace hosttest {
namespace {

// The dispatcher scene's back button, in screen pixels from the lower-left corner (1080 x 1920).
const char* kTapBack = "# the back button\n1.0 tap 150 1828\n";

class ScriptedRun : public HostTest {};

TEST_F(ScriptedRun, BackButtonReturnsToTheHost) {
    WriteFile(root / "back.script", kTapBack);
    fs::path out = root / "out";
    auto r = Cli({"run", "--locale", "en-GB", "--feature", "none", "--club", "RVL", "--seconds", "5",
                  "--script", (root / "back.script").string(), "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(out / "summary.txt");
    EXPECT_NE(summary.find("ended: the module closed itself (quitUnityActivity)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("script: 1 events\n  1.00s tap 150 1828\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("host activity.<init>()\n"), std::string::npos);
    EXPECT_NE(summary.find("host activity.quitUnityActivity()\n"), std::string::npos);
    // The host ends the run in the frame of the call, long before the five seconds.
    EXPECT_EQ(summary.find("ran: 5.00s"), std::string::npos);

    std::string log = ReadFile(out / "module.log");
    EXPECT_NE(log.find("] ANDROID QUIT\n"), std::string::npos) << log;
    EXPECT_NE(summary.find("last: ANDROID QUIT"), std::string::npos);

    // Back reset the handshake keys the host had written.
    auto get = [&](const char* key) { return Cli({"prefs", "get", key, "--data", (out / "data").string()}).out; };
    EXPECT_EQ(get("scene_id"), "-1\n");
    EXPECT_EQ(get("facepaint_url"), "\n");
}

TEST_F(ScriptedRun, KeepRunningRunsTheTimeOutAfterTheModuleLeft) {
    fs::path out = root / "out";
    WriteFile(root / "back.script", kTapBack);
    auto r = Cli({"run", "--locale", "en-GB", "--seconds", "2", "--keep-running", "--script",
                  (root / "back.script").string(), "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(out / "summary.txt");
    EXPECT_NE(summary.find("ran: 2.00s of virtual time, 120 frames"), std::string::npos) << summary;
    EXPECT_NE(summary.find("ended: the module closed itself"), std::string::npos);
}

TEST_F(ScriptedRun, ATapBesideTheButtonDoesNothing) {
    WriteFile(root / "miss.script", "1.0 tap 540 300\n1.5 drag 100 900 900 900 0.3\n");
    fs::path out = root / "out";
    auto r = Cli({"run", "--locale", "en-GB", "--seconds", "3", "--script", (root / "miss.script").string(),
                  "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(out / "summary.txt");
    EXPECT_NE(summary.find("ended: the time was up"), std::string::npos);
    EXPECT_NE(summary.find("host calls: 0"), std::string::npos);
    EXPECT_NE(summary.find("script: 2 events\n  1.00s tap 540 300\n  1.50s drag 100 900 900 900 0.3\n"),
              std::string::npos)
        << summary;
}

TEST_F(ScriptedRun, BadScriptLineStopsBeforeTheRun) {
    WriteFile(root / "bad.script", "1.0 tap 150 1828\n2.0 jump 3\n");
    auto r = Cli({"run", "--script", (root / "bad.script").string(), "--out", (root / "out").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("bad.script"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("2"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "out" / "module.log"));
}

std::optional<engine::image::Image> Png(const fs::path& file) {
    auto decoded = engine::image::Decode(std::string_view(ReadFile(file)));
    if (!decoded.ok()) return std::nullopt;
    return std::move(decoded).value();
}

TEST_F(ScriptedRun, ScreenshotsAreThePicturesOfTheScene) {
    auto shoot = [&](const std::string& locale, const std::string& name) {
        fs::path out = root / name;
        auto r = Cli({"run", "--locale", locale, "--seconds", "1", "--screen", "540x960", "--screenshot-every",
                      "0.5", "--out", out.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        std::string summary = ReadFile(out / "summary.txt");
        EXPECT_NE(summary.find("screenshots: 2\n"), std::string::npos) << summary;
        return out / "screenshots" / "shot-02-at-1.00s.png";
    };
    auto english = Png(shoot("en-GB", "en"));
    auto spanish = Png(shoot("es-ES", "es"));
    auto english2 = Png(shoot("en-GB", "en2"));
    ASSERT_TRUE(english && spanish && english2);
    EXPECT_EQ(english->width, 540);
    EXPECT_EQ(english->height, 960);
    // "Loading..." and "Cargando..." differ; the same run draws the same picture.
    EXPECT_NE(english->rgba, spanish->rgba);
    EXPECT_EQ(english->rgba, english2->rgba);
}

// Every scenario under content/demos is a test of its own, found when the tests are listed (ctest
// lists this binary at each run), so a new scenario is tested without naming it here and the
// scenarios run in parallel.
std::vector<std::string> ShippedScenarioNames() {
    std::vector<std::string> names;
    for (const auto& s : qorvote::host::Scenario::LoadAll(SourceDir() / "content" / "demos", nullptr))
        names.push_back(s.name);
    return names;
}

TEST_F(ScriptedRun, EveryShippedScenarioIsListedAndRead) {
    auto list = Cli({"demo", "--list"});
    ASSERT_EQ(list.code, 0) << list.err;
    std::istringstream lines(list.out);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) listed.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(listed, ShippedScenarioNames());
    EXPECT_FALSE(listed.empty());
}

class ShippedScenario : public HostTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ShippedScenario, Runs) {
    const std::string& name = GetParam();
    auto r = Cli({"demo", name, "--out", (root / "demo").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(root / "demo" / name / "summary.txt");
    EXPECT_NE(summary.find("scenes opened: "), std::string::npos);
    EXPECT_EQ(summary.find("scenes opened: 0\n"), std::string::npos);
    EXPECT_EQ(summary.find("screenshots: 0\n"), std::string::npos);
    // A scenario that opens a feature reports what the user saw: each page that starts ends.
    const bool feature = summary.find("  1 FacepaintEntry") != std::string::npos ||
                         summary.find("  3 MatchVote") != std::string::npos ||
                         summary.find("  4 ") != std::string::npos || summary.find("  5 ") != std::string::npos;
    if (feature) {
        EXPECT_NE(summary.find("page start "), std::string::npos);
        size_t starts = 0, ends = 0;
        for (size_t at = 0; (at = summary.find("page start ", at)) != std::string::npos; ++at) ++starts;
        for (size_t at = 0; (at = summary.find("page end ", at)) != std::string::npos; ++at) ++ends;
        EXPECT_EQ(starts, ends);
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, ShippedScenario, ::testing::ValuesIn(ShippedScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace hosttest
