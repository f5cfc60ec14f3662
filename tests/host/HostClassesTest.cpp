// The host classes on a real bridge, called in the module's order: the analytics intents reach
// the activity, and each way of leaving ends the run with its own reason.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "engine/device/JavaBridge.h"
#include "module/common/Settings.h"
#include "host/lib/HostClasses.h"
#include "host/lib/run/RunInputs.h"

namespace hosttest {
namespace {

using qorvote::host::HostClasses;
using qorvote::host::HostExit;

// Drives the host's Java-side classes through a real bridge, as the module does: static calls make
// analytics intents, a new activity object starts them, and the host object records what arrived
// and why the run ended. The constructor loads the default settings and names the player class on
// the bridge; registering the host is left to the tests, because one of them adds class names
// first. Calls then go in by class name through the bridge, and results are read back from the
// host's list of started intents, its exit reason and its role names.
class HostClassesTest : public ::testing::Test {
protected:
    HostClassesTest()
        : settings(qorvote::Settings::Load(qorvote::host::DefaultSettingsFile().string()).value()), host(settings) {
        bridge.SetPlayerClass(settings.playerClass);
    }
    // Must stay declared before host: members are built in declaration order, and host is
    // constructed from these settings.
    qorvote::Settings settings;
    engine::JavaBridge bridge;
    HostClasses host;
};

TEST_F(HostClassesTest, AnalyticsIntentsReachTheActivityWithTheirArguments) {
    host.Register(bridge);
    auto activity = bridge.CurrentActivity();
    ASSERT_TRUE(activity.ok()) << activity.error();

    auto start = bridge.CallStatic(settings.analyticsClass, "getIntentForStartPageView",
                                   {activity.value(), std::string("AR_LANDING"), std::string("")});
    ASSERT_TRUE(start.ok()) << start.error();
    auto track = bridge.CallStatic(settings.analyticsClass, "getIntentForTrackCustomWithResource",
                                   {activity.value(), std::string("BUTTON_CLICK"), std::string("ENTER"),
                                    std::string("UNITY_AR_CAMERA"), std::string("")});
    ASSERT_TRUE(track.ok()) << track.error();
    auto end = bridge.CallStatic(settings.analyticsClass, "getIntentForEndPageView", {activity.value()});
    ASSERT_TRUE(end.ok()) << end.error();
    // Starts the intents in the order they were made, each from its own activity object, so
    // positions 0 to 2 below match start, track and end.
    for (const engine::JavaResult* intent : {&start, &track, &end}) {
        auto dispatcher = bridge.New(settings.analyticsActivityClass);
        ASSERT_TRUE(dispatcher.ok());
        EXPECT_TRUE(bridge.Call(dispatcher.object(), "startIntent", {intent->value()}).ok());
    }
    // Stops the test on a wrong count, because the checks below index the list directly.
    ASSERT_EQ(host.startedIntents().size(), 3u);
    EXPECT_EQ(host.startedIntents()[0].action, "StartPageView");
    // The activity passed as first argument is not recorded, while an empty string is: three
    // values went in and two are expected here.
    EXPECT_EQ(host.startedIntents()[0].args, (std::vector<std::string>{"AR_LANDING", ""}));
    EXPECT_EQ(host.startedIntents()[1].action, "TrackCustomWithResource");
    EXPECT_EQ(host.startedIntents()[1].args,
              (std::vector<std::string>{"BUTTON_CLICK", "ENTER", "UNITY_AR_CAMERA", ""}));
    EXPECT_EQ(host.startedIntents()[2].action, "EndPageView");
    EXPECT_TRUE(host.startedIntents()[2].args.empty());
    // Starting intents is not a way of leaving, so no exit reason may be set yet.
    EXPECT_EQ(host.exit(), HostExit::None);

    // Wrong arity and a missing intent fail that one call, as a Java call would.
    EXPECT_FALSE(bridge.CallStatic(settings.analyticsClass, "getIntentForEndPageView", {}).ok());
    auto dispatcher = bridge.New(settings.analyticsActivityClass);
    EXPECT_FALSE(bridge.Call(dispatcher.object(), "startIntent", {std::string("not an intent")}).ok());
    // The refused call must add nothing, so the count stays at the three intents started above.
    EXPECT_EQ(host.startedIntents().size(), 3u);
}

TEST_F(HostClassesTest, EachWayOfLeavingHasItsReasonAndTheFirstOneCounts) {
    // The bridge and settings come in as parameters, so the lambdas capture nothing and act on the
    // fresh bridge of each round.
    struct Case {
        std::function<void(engine::JavaBridge&, const qorvote::Settings&)> leave;
        HostExit expected;
    };
    std::vector<Case> cases = {
        {[](engine::JavaBridge& b, const qorvote::Settings& s) {
             b.Call(b.New(s.hostActivityClass).object(), "quitUnityActivity");
         },
         HostExit::ModuleClosed},
        {[](engine::JavaBridge& b, const qorvote::Settings& s) {
             b.Call(b.New(s.commonActivityClass).object(), "quitUnityActivity");
         },
         HostExit::ModuleClosed},
        {[](engine::JavaBridge& b, const qorvote::Settings&) {
             b.Call(b.CurrentActivity().object(), "moveTaskToBack", {true});
         },
         HostExit::MovedToBackground},
    };
    for (const auto& c : cases) {
        // A new bridge and host for each case, since the first reason sticks: with a shared host
        // the third case would still report ModuleClosed instead of MovedToBackground.
        engine::JavaBridge b;
        b.SetPlayerClass(settings.playerClass);
        HostClasses h(settings);
        h.Register(b);
        c.leave(b, settings);
        EXPECT_EQ(h.exit(), c.expected);
        h.SetApplicationQuit();  // a later quit does not replace the first reason
        EXPECT_EQ(h.exit(), c.expected);
    }
    // The counterpart to the loop: with no earlier reason, the same call does set ApplicationQuit,
    // even on a host not registered with a bridge.
    HostClasses h(settings);
    h.SetApplicationQuit();
    EXPECT_EQ(h.exit(), HostExit::ApplicationQuit);
}

TEST_F(HostClassesTest, ClassesNamedByThePreferencesAreServedToo) {
    // The extra names are given before Register, so that they are known when the classes go onto
    // the bridge.
    host.AlsoServe("org.example.OtherAnalytics", "org.example.OtherActivity");
    host.Register(bridge);
    auto intent = bridge.CallStatic("org.example.OtherAnalytics", "getIntentForEndPageView",
                                    {bridge.CurrentActivity().value()});
    ASSERT_TRUE(intent.ok());
    EXPECT_TRUE(bridge.Call(bridge.New("org.example.OtherActivity").object(), "startIntent", {intent.value()}).ok());
    EXPECT_EQ(host.Role("org.example.OtherActivity"), "analytics activity");
    // A name nobody registered gets a fixed description rather than an error, and the settings'
    // own classes keep their roles beside the added ones.
    EXPECT_EQ(host.Role("org.example.Unknown"), "unregistered class");
    EXPECT_EQ(host.Role(settings.hostActivityClass), "host activity");
}

}  // namespace
}  // namespace hosttest
