// The analytics bridge through the host stand-in's classes on the real host bridge: the switch,
// the platform, the class names the host may name, failing calls, and the page views of panels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "host/lib/HostClasses.h"
#include "module/analytics/AnalyticsPageView.h"
#include "module/analytics/NativeAnalytics.h"
#include "tests/module/ModuleFixture.h"

namespace {

using qorvote::AnalyticsPage;
using qorvote::NativeAnalytics;
using Intents = std::vector<std::pair<std::string, std::vector<std::string>>>;

class AnalyticsTest : public qvtest::ModuleTest {
protected:
    AnalyticsTest() : host(settings) {}

    // The host's classes, the platform, then one bridge on a fresh object, started.
    NativeAnalytics& Open(bool android = true) {
        engine::Device::SetAndroid(android);
        host.Register(engine::Device::Bridge());
        engine::Device::Bridge().ClearCalls();
        {
            engine::ConstructionScope scope;
            root = &engine::GameObject::Create("Analytics");
            analytics = &root->AddComponent<NativeAnalytics>();
        }
        Frames(1);
        return *analytics;
    }
    void ReportOneOfEach() {
        analytics->PageStart("AR_LANDING", "");
        analytics->TrackCustomWithResource("BUTTON_CLICK", "PLAY_AGAIN", "LEADERBOARD", "");
        analytics->PageEnd("landing");
    }
    Intents Started() const {
        Intents out;
        for (const auto& i : host.startedIntents()) out.push_back({i.action, i.args});
        return out;
    }
    // The calls the module made, as "Kind member" lines.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& c : engine::Device::Bridge().Calls()) {
            const char* kind = c.kind == engine::JavaCall::Kind::Construct      ? "new"
                               : c.kind == engine::JavaCall::Kind::StaticMethod ? "static"
                               : c.kind == engine::JavaCall::Kind::StaticField  ? "field"
                                                                                : "call";
            out.push_back(std::string(kind) + " " + host.Role(c.className) + " " + c.member +
                          (c.ok ? "" : " (failed)"));
        }
        return out;
    }

    qorvote::host::HostClasses host;
    engine::GameObject* root = nullptr;
    NativeAnalytics* analytics = nullptr;
};

TEST_F(AnalyticsTest, OnAndroidEachReportIsOneFactoryCallAndOneStartedIntentInTheTablesOrder) {
    Open();  // "analyticsDebug" missing
    EXPECT_FALSE(analytics->debug);
    EXPECT_EQ(analytics->AndroidNativeAnalyticsPackageName, settings.analyticsClass);
    EXPECT_EQ(analytics->AndroidUnityDispatcherClass, settings.analyticsActivityClass);
    ReportOneOfEach();

    EXPECT_EQ(Started(), (Intents{{"StartPageView", {"AR_LANDING", ""}},
                                  {"TrackCustomWithResource", {"BUTTON_CLICK", "PLAY_AGAIN", "LEADERBOARD", ""}},
                                  {"EndPageView", {}}}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "field player currentActivity",
                           "static analytics service getIntentForStartPageView",
                           "new analytics activity <init>",
                           "call analytics activity startIntent",
                           "new analytics service <init>",
                           "field player currentActivity",
                           "static analytics service getIntentForTrackCustomWithResource",
                           "new analytics activity <init>",
                           "call analytics activity startIntent",
                           "new analytics service <init>",
                           "field player currentActivity",
                           "static analytics service getIntentForEndPageView",
                           "new analytics activity <init>",
                           "call analytics activity startIntent",
                       }));
    EXPECT_TRUE(log.Contains("[NativeAnalytics] Getting Intent"));
    EXPECT_EQ(log.Count("[NativeAnalytics] Staring Service"), 3);  // twice for the event, once for the end
}

TEST_F(AnalyticsTest, TheSwitchAndThePlatformDecideWhatIsReported) {
    struct Case {
        const char* analyticsDebug;  // nullptr: missing
        bool android;
        bool reported;
        bool firstLinesLogged;  // the event's and the end's first lines
    } cases[] = {
        {"TRUE", true, false, true},
        {"true", true, false, true},
        {"False", true, true, true},
        {nullptr, false, false, true},
        {"yes", true, false, true},  // neither true nor false: reporting stays off
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.analyticsDebug ? c.analyticsDebug : "(missing)") +
                     (c.android ? " android" : " desktop"));
        if (c.analyticsDebug) {
            prefs().SetString("analyticsDebug", c.analyticsDebug);
        } else {
            prefs().DeleteKey("analyticsDebug");
        }
        log.Clear();
        const size_t before = host.startedIntents().size();
        Open(c.android);
        ReportOneOfEach();
        EXPECT_EQ(host.startedIntents().size() - before, c.reported ? 3u : 0u);
        if (!c.reported) {
            EXPECT_TRUE(Calls().empty());
        }
        EXPECT_EQ(log.Contains("[NativeAnalytics] TrackCustomWithResource BUTTON_CLICK, PLAY_AGAIN, LEADERBOARD, "),
                  c.firstLinesLogged);
        EXPECT_EQ(log.Contains("[NativeAnalytics] PageEnd landing"), c.firstLinesLogged);
        // A dropped page start writes nothing; a desktop one names the start and the switch.
        EXPECT_EQ(log.Contains("[NativeAnalytics] PageStart AR_LANDING, debug: false"), !analytics->debug);
        engine::Destroy(*root);
        Frames(1);
    }
}

TEST_F(AnalyticsTest, ClassNamesFromTheHostAndFailingCalls) {
    // Only the analytics class named by the host: the activity class stays the built-in one.
    const std::string hostsAnalytics = "org.example.fan.Analytics";
    prefs().SetString("unity_analytics_package", hostsAnalytics);
    host.AlsoServe(hostsAnalytics, settings.analyticsActivityClass);
    Open();
    EXPECT_EQ(analytics->AndroidNativeAnalyticsPackageName, hostsAnalytics);
    EXPECT_EQ(analytics->AndroidUnityDispatcherClass, settings.analyticsActivityClass);
    analytics->PageStart("UNITY_AR_CAMERA", "");
    EXPECT_EQ(Started(), (Intents{{"StartPageView", {"UNITY_AR_CAMERA", ""}}}));

    // A class without the factory fails that one report; the next one goes through.
    engine::Device::Bridge().Register("org.example.fan.Partial").Constructor().StaticMethod(
        "getIntentForEndPageView", [](const engine::JavaArgs&) {
            auto intent = std::make_shared<engine::JavaObject>("android.content.Intent", 77);
            intent->fields["action"] = std::string("EndPageView");
            intent->fields["argc"] = 0;
            return engine::JavaResult(engine::JavaValue(intent));
        });
    analytics->AndroidNativeAnalyticsPackageName = "org.example.fan.Partial";
    analytics->PageStart("LEADERBOARD", "");
    analytics->PageEnd("leaderboard");
    EXPECT_EQ(Started(), (Intents{{"StartPageView", {"UNITY_AR_CAMERA", ""}}, {"EndPageView", {}}}));
    EXPECT_TRUE(log.ContainsSubstring("getIntentForStartPageView failed"));
}

TEST_F(AnalyticsTest, PanelsReportWhileTheyTakeInputAndStackOverEachOther) {
    Open();
    auto panel = [&](const char* name, AnalyticsPage page) {
        engine::ConstructionScope scope;
        auto& object = engine::GameObject::Create(name);
        auto& group = object.AddComponent<engine::CanvasGroup>();
        group.SetBlocksRaycasts(false);
        auto& view = object.AddComponent<qorvote::AnalyticsPageView>();
        view.page = page;
        view.group = &group;
        return &group;
    };
    auto* results = panel("Results", AnalyticsPage::MatchResults);
    auto* leaderboard = panel("Leaderboard", AnalyticsPage::MatchLeaderboard);
    Frames(2);
    EXPECT_TRUE(Started().empty());  // hidden panels are no page

    results->SetBlocksRaycasts(true);
    Frames(2);
    leaderboard->SetBlocksRaycasts(true);  // shown over the results
    Frames(2);
    leaderboard->SetBlocksRaycasts(false);  // the results are seen again
    Frames(2);
    engine::Destroy(*root);  // the scene closes with the results in front
    Frames(1);
    EXPECT_EQ(Started(), (Intents{{"StartPageView", {"UNITY_AR_GAME", ""}},
                                  {"EndPageView", {}},
                                  {"StartPageView", {"LEADERBOARD", ""}},
                                  {"EndPageView", {}},
                                  {"StartPageView", {"UNITY_AR_GAME", ""}},
                                  {"EndPageView", {}}}));
    EXPECT_TRUE(log.Contains("[NativeAnalytics] PageEnd match-leaderboard"));
    EXPECT_TRUE(log.Contains("[NativeAnalytics] PageEnd match-results"));
}

// The page reported is the panel on top, whichever started taking input last, and a page on top
// for a single frame is not reported.
TEST_F(AnalyticsTest, ThePageOnTopIsReportedAndAOneFramePageIsNot) {
    Open();
    engine::GameObject* canvas = nullptr;
    {
        engine::ConstructionScope scope;
        canvas = &engine::GameObject::Create("Canvas");
    }
    auto panel = [&](const char* name, AnalyticsPage page) {
        engine::ConstructionScope scope;
        auto& object = engine::GameObject::Create(name, canvas);
        auto& group = object.AddComponent<engine::CanvasGroup>();
        group.SetBlocksRaycasts(false);
        auto& view = object.AddComponent<qorvote::AnalyticsPageView>();
        view.page = page;
        view.group = &group;
        return &group;
    };
    auto* results = panel("Results", AnalyticsPage::MatchResults);
    auto* leaderboard = panel("Leaderboard", AnalyticsPage::MatchLeaderboard);
    auto* onboarding = panel("Onboarding", AnalyticsPage::MatchOnboarding);  // drawn over both
    Frames(2);

    onboarding->SetBlocksRaycasts(true);
    Frames(2);
    results->SetBlocksRaycasts(true);  // starts taking input under the onboarding
    Frames(2);
    leaderboard->SetBlocksRaycasts(true);  // over the results, still under the onboarding
    Frames(1);
    leaderboard->SetBlocksRaycasts(false);  // for one frame only
    Frames(2);
    onboarding->SetBlocksRaycasts(false);  // the onboarding leaves: the results are on top
    Frames(4);
    EXPECT_EQ(Started(), (Intents{{"StartPageView", {"AR_GAME_ONBOARDING", ""}},
                                  {"EndPageView", {}},
                                  {"StartPageView", {"UNITY_AR_GAME", ""}}}));
    EXPECT_FALSE(log.Contains("[NativeAnalytics] PageEnd match-leaderboard"));
    engine::Destroy(*root);  // the bridge ends its page while the host's classes are still there
    Frames(1);
}

}  // namespace
