#pragma once
// The module's reports to the host's analytics service. Each report asks a static factory of the
// host's analytics class for an intent and hands it to a new object of the host's activity class
// ("startIntent"); the host decides what the intent does.
//
// - Until Start the bridge drops every report (debug starts true). Start reads "analyticsDebug"
//   ("true" / "false" in any letter case; any other value stops there, so nothing is ever
//   reported) and the two class-name keys, whose defaults are the build's settings.
// - Only on Android are Java calls made; a failing call fails that one report and is not retried.
// - Main thread only; every Java call is synchronous.
//
//   if (auto* analytics = qorvote::NativeAnalytics::Instance())
//       analytics->PageStart(AnalyticsResources::ResourceMajor::UNITY_AR_CAMERA, "");
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Instance.h"
#include "engine/device/JavaBridge.h"
#include "module/analytics/AnalyticsPages.h"

namespace engine {
class Transform;
}

namespace qorvote {

class NativeAnalytics : public engine::Behaviour, public engine::SingleInstance<NativeAnalytics> {
public:
    std::string AndroidNativeAnalyticsPackageName;
    std::string AndroidUnityDispatcherClass;
    bool debug = true;

    // Always returns the empty text.
    std::string PageStart(const std::string& resourceMajor, const std::string& resourceMinor);
    // `key` is only written to the log.
    void PageEnd(const std::string& key);
    void TrackCustomWithResource(const std::string& typeMajor, const std::string& typeMinor,
                                 const std::string& resourceMajor, const std::string& resourceMinor);
    engine::JavaResult GetCurrentActivity();
    // A custom event of the table in AnalyticsPages.h (a button that the host counts).
    void Track(const CustomEvent& event);

    // The page views of AnalyticsPageView: `owner` shows `page`, its panel at `at` in the scene.
    // The current page is the one whose panel is drawn on top of the others shown (of panels at
    // the same place, the one shown last). Hiding it ends it and starts the page under it again.
    // Changes are reported after the frame's updates, and only once they have lasted a frame: a
    // scene that closes does not start the pages under its closing panels, and a page on top for
    // a single frame is not reported. The current page ends with the bridge.
    void ShowPage(AnalyticsPage page, const void* owner, const engine::Transform* at = nullptr);
    void HidePage(const void* owner);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The current activity when the analytics class can be made too ("Getting Intent" then);
    // nothing (and a warning) else.
    std::optional<engine::JavaValue> ServiceActivity();
    // Asks the analytics class's `factory` for an intent and has the activity class start it,
    // writing the "Staring Service" line `startingLines` times between the two.
    void StartIntentFrom(const std::string& factory, engine::JavaArgs args, int startingLines);
    void Report(AnalyticsPage page);

    struct ShownPage {
        AnalyticsPage page;
        const void* owner;
        const engine::Transform* at;  // null: under every panel
    };
    std::vector<ShownPage> shown_;  // in the order shown; the last is current
    std::optional<ShownPage> reported_;  // the page the host was told of last
    const void* candidate_ = nullptr;     // the page on top at the last frame (null: none)
};

}  // namespace qorvote
