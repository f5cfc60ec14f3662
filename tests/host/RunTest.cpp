// Whole runs of the module through the command: the embedded server, the dispatcher scene, the
// data folder, the summary and the log.
#include "HostTestSupport.h"

#include <regex>

#include "host/lib/run/RunInputs.h"
#include "module/common/Settings.h"

namespace hosttest {
namespace {

// The English value of one attribute of the sample texts file.
std::string EnglishText(const std::string& attribute) {
    // Plain text search instead of an XML parser: it finds the English entry's code, then the
    // first occurrence of the attribute after it, and returns what stands up to the next quote.
    // The attribute therefore has to follow the code in the file, and entities such as &amp; would
    // come back undecoded.
    std::string xml = ReadFile(SourceDir() / "content" / "static" / "qor" / "shared" / "Unity" / "LanguageFacePaint.xml");
    auto en = xml.find("Code=\"en\"");
    auto at = xml.find(attribute + "=\"", en);
    // Skips the name plus the equals sign and opening quote: for SplashText that is 10 + 2 = 12
    // characters.
    at += attribute.size() + 2;
    return xml.substr(at, xml.find('"', at) - at);
}

// Each test runs the module to its end and then reads the folder it left behind. Prefs goes
// through the real command as well and takes the data folder as an argument, because a run may use
// the one inside its output folder or one kept elsewhere.
class Run : public HostTest {
protected:
    CliResult RunCmd(std::vector<std::string> args) {
        // The list is taken by value, so putting the command name in front does not change the
        // caller's copy.
        args.insert(args.begin(), "run");
        return Cli(args);
    }
    CliResult Prefs(const fs::path& data, std::vector<std::string> args) {
        args.insert(args.begin(), "prefs");
        args.push_back("--data");
        args.push_back(data.string());
        return Cli(args);
    }
};

TEST_F(Run, DispatcherWithoutFeatureStaysOnSceneZero) {
    fs::path out = root / "out";
    auto r = RunCmd({"--locale", "en-GB", "--feature", "none", "--seconds", "2", "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(out / "summary.txt");
    EXPECT_NE(r.out.find(summary), std::string::npos);  // printed and kept
    // Two seconds at 60 frames per second make 120 frames; the time is virtual, so the count does
    // not depend on the speed of the machine.
    EXPECT_NE(summary.find("ran: 2.00s of virtual time, 120 frames"), std::string::npos) << summary;
    EXPECT_NE(summary.find("ended: the time was up"), std::string::npos);
    // The line break and indent tie the row to the heading: the single scene opened is number 0,
    // at time zero.
    EXPECT_NE(summary.find("scenes opened: 1\n  0.00s  0 "), std::string::npos) << summary;
    EXPECT_NE(summary.find("host calls: 0"), std::string::npos);
    // The leading number is the request count, so this also shows that the texts file was fetched
    // just once.
    EXPECT_NE(summary.find("1  /qor/shared/Unity/LanguageFacePaint.xml"), std::string::npos);
    EXPECT_NE(summary.find("votes received: 0"), std::string::npos);
    // No --data was given, so the run made its own data folder under the output folder, which is
    // the one read below.
    EXPECT_NE(summary.find("(fresh)"), std::string::npos);
    // Every frame counts to the scene it ended in, with the step times a person would feel.
    EXPECT_TRUE(std::regex_search(summary, std::regex("frames by scene \\(each step on the wall clock\\):\n"
                                                      "  0 \\S+: 120 frames, 60\\.0 fps of virtual time \\(steps "
                                                      "alone \\d+ fps\\), step median [0-9.]+ ms, p99 [0-9.]+ ms, "
                                                      "max [0-9.]+ ms, over 16\\.67 ms: \\d+, over 33 ms: \\d+\n")))
        << summary;

    // The texts of the locale's language reached the store of the fresh data folder.
    EXPECT_EQ(Prefs(out / "data", {"get", "SplashText"}).out, EnglishText("SplashText") + "\n");
    EXPECT_EQ(Prefs(out / "data", {"get", "feature_locale"}).out, "en-GB\n");
    EXPECT_EQ(Prefs(out / "data", {"get", "scene_id"}).code, 1);  // missing, as asked
    EXPECT_TRUE(fs::exists(out / "module.log"));
}

TEST_F(Run, PageViewsInTheSummaryUnlessTheHostSwitchesAnalyticsOff) {
    const std::vector<std::string> facepaint = {"--feature", "facepaint", "--club", "RVL", "--grant",
                                                "camera,storage", "--seconds", "4"};
    // Uses EXPECT rather than ASSERT because a failed ASSERT returns without a value, which a
    // lambda returning the summary text cannot do.
    auto run = [&](const char* name, std::vector<std::string> extra) {
        fs::path out = root / name;
        std::vector<std::string> args = facepaint;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--out", out.string()});
        auto r = RunCmd(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return ReadFile(out / "summary.txt");
    };
    // The landing while the package comes, then the camera; the camera's page ends with the run.
    std::string on = run("on", {});
    const auto landing = on.find("page start \"AR_LANDING\" \"\"");
    const auto landingEnd = on.find("page end   \"AR_LANDING\"");
    const auto camera = on.find("page start \"UNITY_AR_CAMERA\" \"\"");
    const auto cameraEnd = on.find("page end   \"UNITY_AR_CAMERA\"");
    // Only the last position needs this check. npos is the largest size_t, so a missing earlier
    // entry fails its own "less than" below, whereas a missing last one would make its comparison
    // pass.
    ASSERT_NE(cameraEnd, std::string::npos) << on;
    EXPECT_LT(landing, landingEnd);
    EXPECT_LT(landingEnd, camera);
    EXPECT_LT(camera, cameraEnd);
    EXPECT_EQ(on.find("analytics service"), std::string::npos);  // the plumbing shows as the pages only

    // The same run with one key changed, so the count of zero comes from the switch and not from a
    // shorter visit.
    std::string off = run("off", {"--set", "analyticsDebug=true"});
    EXPECT_NE(off.find("analytics intents started: 0\n"), std::string::npos) << off;
}

TEST_F(Run, KeptDataFolderHoldsEarlierTextsWhenTheTextsFileIsUnreachable) {
    fs::path data = root / "kept";
    // This run has no fault and fills the kept store; the later runs can only show that its texts
    // survive.
    auto first = RunCmd({"--locale", "en-GB", "--seconds", "1", "--data", data.string(), "--out", (root / "one").string()});
    ASSERT_EQ(first.code, 0) << first.err;
    const std::string splash = EnglishText("SplashText");
    // Confirms the starting state, so that a later match means the text was kept.
    ASSERT_EQ(Prefs(data, {"get", "SplashText"}).out, splash + "\n");

    for (const char* fault : {"status:404", "drop"}) {
        SCOPED_TRACE(fault);
        // The first letter of the fault tells the folders apart, two-s and two-d, so each round
        // reads its own summary.
        fs::path out = root / (std::string("two-") + fault[0]);
        auto second = RunCmd({"--locale", "en-GB", "--seconds", "1", "--data", data.string(), "--out", out.string(),
                              "--fault", std::string("/qor/shared/Unity/LanguageFacePaint.xml=") + fault});
        ASSERT_EQ(second.code, 0) << second.err;
        std::string summary = ReadFile(out / "summary.txt");
        EXPECT_NE(summary.find("(kept)"), std::string::npos);
        // A failed request is counted too: the file was asked for once, and the failure brought no
        // second try.
        EXPECT_NE(summary.find("1  /qor/shared/Unity/LanguageFacePaint.xml"), std::string::npos) << summary;
        for (const char* key : {"SplashText", "ErrorText", "CameraText", "HeaderText"})
            EXPECT_EQ(Prefs(data, {"get", key}).out, EnglishText(key) + "\n") << key;
    }

    // A fresh folder has no texts after the same failure.
    auto fresh = RunCmd({"--locale", "en-GB", "--seconds", "1", "--out", (root / "three").string(), "--fault",
                         "/qor/shared/Unity/LanguageFacePaint.xml=status:503"});
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    // Code 1 means the key is missing. It shows that the texts in the loop above came from the
    // kept folder and not from a built-in default.
    EXPECT_EQ(Prefs(root / "three" / "data", {"get", "SplashText"}).code, 1);
}

TEST_F(Run, HostKeysFromTheOptions) {
    fs::path out = root / "out";
    auto r = RunCmd({"--locale", "es-ES", "--team", "Montalba", "--game-mode", "0", "--current-game", "G7",
                     "--username", "ana", "--email", "ana@example.org", "--account-id", "u-1", "--from-unity",
                     "--set", "analyticsDebug=true", "--set-int", "tutorial_complete=0", "--feature", "none",
                     "--seconds", "0.5", "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Reads each key back with the prefs command, which ends the value with a line break; hence
    // the break in every expected text.
    auto get = [&](const char* key) { return Prefs(out / "data", {"get", key}).out; };
    EXPECT_EQ(get("feature_locale"), "es-ES\n");
    EXPECT_EQ(get("game_mode"), "0\n");
    EXPECT_EQ(get("current_game"), "G7\n");
    EXPECT_EQ(get("username"), "ana\n");
    EXPECT_EQ(get("email"), "ana@example.org\n");
    // The account id is stored under a key whose name differs from the option's.
    EXPECT_EQ(get("orbi_id"), "u-1\n");
    EXPECT_EQ(get("analyticsDebug"), "true\n");
    EXPECT_EQ(get("tutorial_complete"), "0\n");
    EXPECT_EQ(get("from_unity"), "-1\n");  // the dispatcher took it back on entering
    std::string url = get("facepaint_url");
    // The address holds the team's short code: Montalba, given by name above, becomes the folder
    // MNT.
    EXPECT_NE(url.find("/qor/shared/Unity/MNT/UnityAssetBundles/"), std::string::npos) << url;
}

TEST_F(Run, SummaryAndLogNeverShowSettingsValues) {
    fs::path out = root / "out";
    auto r = RunCmd({"--locale", "en-GB", "--seconds", "1", "--out", out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto s = qorvote::Settings::Load(qorvote::host::DefaultSettingsFile().string()).value();
    // Joins both output streams and both files, since a value could slip out through any of them.
    std::string everything = r.out + r.err + ReadFile(out / "summary.txt") + ReadFile(out / "module.log");
    // Compares positions only, so a failure prints where a value was found and not the value
    // itself.
    for (const std::string& secret : {s.dataSigningKey, s.voteSigningKey, s.seasonVoteSigningKey, s.hostActivityClass,
                                      s.commonActivityClass, s.analyticsClass, s.analyticsActivityClass, s.playerClass})
        EXPECT_EQ(everything.find(secret), std::string::npos);
}

TEST_F(Run, DemoScenarioWritesItsOutput) {
    auto r = Cli({"demo", "dispatcher", "--out", (root / "demo").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("== demo dispatcher"), std::string::npos);
    // The demo command adds a folder named after the scenario below --out.
    EXPECT_TRUE(fs::exists(root / "demo" / "dispatcher" / "summary.txt"));
    EXPECT_TRUE(fs::exists(root / "demo" / "dispatcher" / "module.log"));
}

TEST_F(Run, EarlierVotesReachTheServerAndMalformedOnesRunNothing) {
    fs::path out = root / "voted";
    // The option splits at the equals sign: "Matchday 1" is the target, its space included, and
    // "rvl-10" the response.
    auto r = RunCmd({"--feature", "none", "--seconds", "0.5", "--earlier-vote", "Matchday 1=rvl-10", "--out",
                     out.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(out / "summary.txt");
    EXPECT_NE(summary.find("votes received: 1\n  match vote: target \"Matchday 1\", response \"rvl-10\""),
              std::string::npos)
        << summary;

    // Without an equals sign there is no response to send, so the command fails with a message
    // naming the expected form.
    auto bad = RunCmd({"--feature", "none", "--seconds", "0.5", "--earlier-vote", "Matchday 1", "--out",
                       (root / "bad").string()});
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.err.find("--earlier-vote takes TARGET=RESPONSE"), std::string::npos) << bad.err;
}

// The run ends while both sharing answers are still on their way (the server holds each for two
// seconds); the host waits for them before it sums up, and the process never ends under them.
TEST_F(Run, ConsentPostsInFlightAtTheEndStillArrive) {
    // Starts from the shipped scenario, so its script and options stay in step with the real demo;
    // only the two entries below are changed, in a copy.
    std::string demo = ReadFile(SourceDir() / "content" / "demos" / "leaderboard.demo");
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = demo.find(from);
        // If the shipped file no longer holds this text, the failure names it.
        ASSERT_NE(at, std::string::npos) << from;
        demo.replace(at, from.size(), to);
    };
    // One replacement does two things: it ends the run at 14.6 instead of 20 seconds, and its line
    // break adds a fault entry that holds each visibility answer for 2000 ms.
    replace("seconds = 20", "seconds = 14.6\nfault = /argame2/frostwings/visibility=delay:2000");
    // The old list reaches 15.8, past the new end; the single shot at 14.5 falls inside the
    // shortened run.
    replace("screenshot-at = 5.5,7.5,9.0,10.2,11.0,11.4,12.6,14.0,14.6,15.8", "screenshot-at = 14.5");
    // The file name gives the scenario its name, used both to start the demo and to find its
    // output folder.
    WriteFile(root / "demos" / "late-consent.demo", demo);
    auto r = Cli({"demo", "late-consent", "--demos", (root / "demos").string(), "--out", (root / "out").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string summary = ReadFile(root / "out" / "late-consent" / "summary.txt");
    // The closing line break makes the count exact, so 20 or more would not pass for 2.
    EXPECT_NE(summary.find("consents received: 2\n"), std::string::npos) << summary;
}

}  // namespace
}  // namespace hosttest
