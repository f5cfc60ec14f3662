#pragma once
// The host app's side of the host bridge: the classes the module calls into, registered under the
// class names of the settings, and what those calls did to the run.
//
// Registered:
// - the host activity and the common variant's activity: constructor, "quitUnityActivity" (the
//   module closes itself: the host ends the run after that frame);
// - the analytics service: constructor and the three intent factories "getIntentForStartPageView",
//   "getIntentForTrackCustomWithResource", "getIntentForEndPageView", each returning a new intent
//   object that carries its action and arguments;
// - the analytics activity: constructor and "startIntent" (records the intent as started);
// - the player class: the static field "currentActivity", an object whose "moveTaskToBack" sends
//   the module to the background (the host ends the run after that frame).
//
// Class names are settings and are never shown: Role() turns a class name into a label.
//
//   qorvote::host::HostClasses host(settings);
//   host.Register(engine::Device::Bridge());
//   if (host.exit() != HostExit::None) stop();
#include <string>
#include <vector>

#include "engine/device/JavaBridge.h"
#include "module/common/Settings.h"

namespace qorvote::host {

enum class HostExit { None, ModuleClosed, ApplicationQuit, MovedToBackground };

// "module closed itself (quitUnityActivity)" and so on; "" for None.
std::string ExitText(HostExit exit);

struct StartedIntent {
    std::string action;              // "StartPageView", "TrackCustomWithResource", "EndPageView"
    std::vector<std::string> args;   // the factory's arguments after the activity
};

class HostClasses {
public:
    explicit HostClasses(const qorvote::Settings& settings) : settings_(settings) {}

    // The host may name its analytics classes through the preferences ("unity_analytics_package",
    // "unity_dispatcher_activity"); those names are served too. Call before Register.
    void AlsoServe(const std::string& analyticsClass, const std::string& analyticsActivityClass);
    void Register(engine::JavaBridge& bridge);

    HostExit exit() const { return exit_; }
    // The engine application quit (checked by the run loop, which owns the engine).
    void SetApplicationQuit() {
        if (exit_ == HostExit::None) exit_ = HostExit::ApplicationQuit;
    }
    const std::vector<StartedIntent>& startedIntents() const { return intents_; }

    // "host activity", "analytics service", ...; "unregistered class" for any other name.
    std::string Role(const std::string& className) const;

private:
    engine::JavaObjectPtr NewIntent(std::string action, const engine::JavaArgs& args);
    void Exit(HostExit why) {
        if (exit_ == HostExit::None) exit_ = why;
    }

    qorvote::Settings settings_;
    std::vector<std::string> analyticsNames_, analyticsActivityNames_;
    HostExit exit_ = HostExit::None;
    std::vector<StartedIntent> intents_;
    int nextIntentId_ = 1'000'000;  // apart from the bridge's own object ids
};

// A bridge value as a short text for the summary: "\"AR_LANDING\"", "true", "7", "object".
std::string ValueText(const engine::JavaValue& value);

}  // namespace qorvote::host
