/*
 * Sends page views and custom events to the host's Java analytics class as intents. ShowPage and
 * HidePage only edit the list of shown pages; LateUpdate picks the topmost one and, when it is the
 * same at two LateUpdates running, ends the page last reported and starts the new one. Page
 * starts, page ends and custom events all leave through StartIntentFrom, which uses the class
 * names read in Start, and they are dropped while debug is true.
 */
#include "module/analytics/NativeAnalytics.h"

#include <algorithm>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/formats/Ascii.h"
#include "module/common/Settings.h"
#include "module/common/PrefKeys.h"

namespace qorvote {

namespace {

const char* TrueFalse(bool on) { return on ? "true" : "false"; }

// "true" / "false" in any letter case; anything else is no answer.
std::optional<bool> ParseSwitch(const std::string& value) {
    const std::string text = engine::AsciiLower(value);
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

}  // namespace

void NativeAnalytics::Awake() { ClaimInstance(); }

void NativeAnalytics::Start() {
    const auto& settings = qorvote::Settings::Current();
    // Both names get the build's values before the switch is read, so they are filled even when
    // the early return below is taken.
    AndroidNativeAnalyticsPackageName = settings.analyticsClass;
    AndroidUnityDispatcherClass = settings.analyticsActivityClass;

    auto& store = engine::Device::Preferences();
    auto value = ParseSwitch(prefs::Get(prefs::AnalyticsDebug));
    if (!value) {
        // A value the host did not mean for us: keep reporting off for this bridge's life.
        engine::LogWarning("[NativeAnalytics] analyticsDebug is neither true nor false: reports are off");
        return;
    }
    debug = *value;
    AndroidNativeAnalyticsPackageName =
        store.GetString(std::string(prefs::UnityAnalyticsPackage), settings.analyticsClass);
    AndroidUnityDispatcherClass =
        store.GetString(std::string(prefs::UnityDispatcherActivity), settings.analyticsActivityClass);
}

std::string NativeAnalytics::PageStart(const std::string& resourceMajor, const std::string& resourceMinor) {
    // Returns before the log line while debug is on, whereas PageEnd and TrackCustomWithResource
    // write theirs first and check afterwards.
    if (debug) return "";
    engine::Log(std::string("[NativeAnalytics] PageStart ") + resourceMajor + ", debug: " + TrueFalse(debug));
    if (!engine::Device::IsAndroid()) return "";
    auto activity = GetCurrentActivity();
    if (!activity.ok()) {
        engine::LogWarning("[NativeAnalytics] no current activity: " + activity.error());
        return "";
    }
    StartIntentFrom("getIntentForStartPageView", {activity.value(), resourceMajor, resourceMinor}, 0);
    return "";
}

std::optional<engine::JavaValue> NativeAnalytics::ServiceActivity() {
    // The new object serves only as a check that the class can be made; it is dropped on return,
    // because the intent factories are static and called by class name.
    auto service = engine::Device::Bridge().New(AndroidNativeAnalyticsPackageName);
    if (!service.ok()) {
        engine::LogWarning("[NativeAnalytics] analytics service unavailable: " + service.error());
        return std::nullopt;
    }
    auto activity = GetCurrentActivity();
    if (!activity.ok()) {
        engine::LogWarning("[NativeAnalytics] no current activity: " + activity.error());
        return std::nullopt;
    }
    engine::Log("[NativeAnalytics] Getting Intent");
    return activity.value();
}

void NativeAnalytics::PageEnd(const std::string& key) {
    engine::Log("[NativeAnalytics] PageEnd " + key);
    if (debug || !engine::Device::IsAndroid()) return;
    auto activity = ServiceActivity();
    if (!activity) return;
    StartIntentFrom("getIntentForEndPageView", {*activity}, 1);
}

void NativeAnalytics::TrackCustomWithResource(const std::string& typeMajor, const std::string& typeMinor,
                                              const std::string& resourceMajor,
                                              const std::string& resourceMinor) {
    engine::Log("[NativeAnalytics] TrackCustomWithResource " + typeMajor + ", " + typeMinor + ", " +
                resourceMajor + ", " + resourceMinor);
    if (debug || !engine::Device::IsAndroid()) return;
    auto activity = ServiceActivity();
    if (!activity) return;
    StartIntentFrom("getIntentForTrackCustomWithResource",
                    {*activity, typeMajor, typeMinor, resourceMajor, resourceMinor}, 2);
}

void NativeAnalytics::Track(const CustomEvent& event) {
    TrackCustomWithResource(std::string(event.typeMajor), std::string(event.typeMinor),
                            std::string(event.resourceMajor), std::string(event.resourceMinor));
}

// An owner has at most one entry: a second call changes neither its page nor its place until
// HidePage removes it. `at` is kept as a bare pointer and followed at each LateUpdate, so it must
// stay valid until then.
void NativeAnalytics::ShowPage(AnalyticsPage page, const void* owner, const engine::Transform* at) {
    for (const auto& s : shown_)
        if (s.owner == owner) return;
    shown_.push_back({page, owner, at});
}

// The host hears nothing here. LateUpdate notices the change and ends the page from the copy in
// reported_, which outlives the erased entry. An unknown owner changes nothing.
void NativeAnalytics::HidePage(const void* owner) {
    std::erase_if(shown_, [owner](const ShownPage& s) { return s.owner == owner; });
}

namespace {

// Where an object stands in the drawing order: its sibling indices from the root down. Drawn
// later (on top) compares greater; a child is drawn over its parent.
std::vector<int> DrawOrderOf(const engine::Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    // The walk goes from leaf to root, but the comparison must start at the root. {0, 1, 5} is
    // then below {0, 2}, and a parent {0, 2} is below its child {0, 2, 0}. A null transform gives
    // an empty path, below all others.
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void NativeAnalytics::LateUpdate() {
    // The current page is the one drawn on top (of two at the same place, the one shown last).
    const ShownPage* current = nullptr;
    std::vector<int> top;
    for (const auto& s : shown_) {
        std::vector<int> order = DrawOrderOf(s.at);
        // "Not less" rather than "greater" lets a later entry win a tie, which keeps the page
        // shown last on top.
        if (!current || !(order < top)) {
            current = &s;
            top = std::move(order);
        }
    }
    const void* now = current ? current->owner : nullptr;
    const void* told = reported_ ? reported_->owner : nullptr;
    if (now == told) {
        // Dropping the candidate makes a page that flickers on top start its wait afresh. With A
        // reported, B on top for one frame and then A again, a later return of B must once more
        // last two frames.
        candidate_ = told;
        return;
    }
    // A change counts once it has lasted a frame: a page on top for a single frame is no page view.
    if (candidate_ != now) {
        // First sight of the change: with A reported and B now on top, this frame only notes B,
        // and the next one reports it if B is still there. Null goes the same way when the last
        // page is hidden.
        candidate_ = now;
        return;
    }
    // The old page ends before the new one starts, and reported_ is cleared in between so that it
    // stays empty when no page is left.
    if (reported_) PageEnd(std::string(PageViewOf(reported_->page).key));
    reported_.reset();
    if (current) {
        // Set whether or not the start gets through, so a failed report is not tried again at the
        // next frame.
        reported_ = *current;
        Report(current->page);
    }
}

// Ends the reported page at once, without the frame's wait, as no LateUpdate will follow to do it.
void NativeAnalytics::OnDestroy() {
    if (reported_) PageEnd(std::string(PageViewOf(reported_->page).key));
    reported_.reset();
    shown_.clear();
}

void NativeAnalytics::Report(AnalyticsPage page) {
    const PageView& view = PageViewOf(page);
    PageStart(std::string(view.resourceMajor), std::string(view.resourceMinor));
}

engine::JavaResult NativeAnalytics::GetCurrentActivity() { return engine::Device::Bridge().CurrentActivity(); }

// Each step needs the result of the one before: the intent from the static factory, then a new
// activity object, then its startIntent with that intent. The first failure is logged and ends the
// report.
void NativeAnalytics::StartIntentFrom(const std::string& factory, engine::JavaArgs args, int startingLines) {
    auto& bridge = engine::Device::Bridge();
    auto intent = bridge.CallStatic(AndroidNativeAnalyticsPackageName, factory, args);
    if (!intent.ok()) {
        engine::LogWarning("[NativeAnalytics] " + factory + " failed: " + intent.error());
        return;
    }
    for (int i = 0; i < startingLines; ++i) engine::Log("[NativeAnalytics] Staring Service");
    auto dispatcher = bridge.New(AndroidUnityDispatcherClass);
    if (!dispatcher.ok()) {
        engine::LogWarning("[NativeAnalytics] host activity unavailable: " + dispatcher.error());
        return;
    }
    auto started = bridge.Call(dispatcher.object(), "startIntent", {intent.value()});
    if (!started.ok()) engine::LogWarning("[NativeAnalytics] startIntent failed: " + started.error());
}

}  // namespace qorvote
