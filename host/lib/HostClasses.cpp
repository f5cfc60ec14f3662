/*
 * Serves the Java classes that a module calls through the engine's bridge and records what it does
 * with them. The analytics factories pack a call into an intent object's fields, and startIntent
 * unpacks those fields into the intents_ list. Calls that quit or leave the module go to Exit with
 * a reason, which ExitText puts into words. Extra class names must come in through AlsoServe
 * before Register, which walks the lists once. The handlers capture this, so the object must
 * outlive their use by the bridge.
 */
#include "host/lib/HostClasses.h"

#include <memory>

namespace qorvote::host {

std::string ExitText(HostExit exit) {
    switch (exit) {
        case HostExit::None: return "";
        case HostExit::ModuleClosed: return "the module closed itself (quitUnityActivity)";
        case HostExit::ApplicationQuit: return "the engine application quit";
        case HostExit::MovedToBackground: return "the module moved to the background (moveTaskToBack)";
    }
    // Reached only by a value outside the cases. With no default label, compilers can warn when a
    // new enumerator is left out.
    return "";
}

// Tries the held types in turn; a null object and a type not listed both end as "null". An object
// with a string action StartPageView reads intent(StartPageView), one without such an action just
// object.
std::string ValueText(const engine::JavaValue& value) {
    if (auto s = std::get_if<std::string>(&value)) return "\"" + *s + "\"";
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto o = std::get_if<engine::JavaObjectPtr>(&value)) {
        if (!*o) return "null";
        auto action = (*o)->fields.find("action");
        if (action != (*o)->fields.end())
            if (auto a = std::get_if<std::string>(&action->second)) return "intent(" + *a + ")";
        return "object";
    }
    return "null";
}

namespace {
// Strings are copied without the quotes ValueText would add, and other values become text, so the
// int 7 and the string 7 look alike afterwards. A start past the end gives an empty list.
std::vector<std::string> StringArgs(const engine::JavaArgs& args, size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < args.size(); ++i) {
        if (auto s = std::get_if<std::string>(&args[i]))
            out.push_back(*s);
        else
            out.push_back(ValueText(args[i]));
    }
    return out;
}
}  // namespace

// Lays out the fields that startIntent reads back, so the two must change together. StartPageView
// with (activity, "home", 7) gives action StartPageView, arg0 "home", arg1 "7" and argc 2.
engine::JavaObjectPtr HostClasses::NewIntent(std::string action, const engine::JavaArgs& args) {
    auto intent = std::make_shared<engine::JavaObject>("android.content.Intent", nextIntentId_++);
    intent->fields["action"] = action;
    // The first argument of every factory is the activity; the rest describe the event.
    auto rest = StringArgs(args, 1);
    for (size_t i = 0; i < rest.size(); ++i) intent->fields["arg" + std::to_string(i)] = rest[i];
    intent->fields["argc"] = static_cast<int>(rest.size());
    return intent;
}

// Only extends the lists; an empty name is ignored.
void HostClasses::AlsoServe(const std::string& analyticsClass, const std::string& analyticsActivityClass) {
    if (!analyticsClass.empty()) analyticsNames_.push_back(analyticsClass);
    if (!analyticsActivityClass.empty()) analyticsActivityNames_.push_back(analyticsActivityClass);
}

void HostClasses::Register(engine::JavaBridge& bridge) {
    auto quit = [this](engine::JavaObject&, const engine::JavaArgs&) {
        Exit(HostExit::ModuleClosed);
        return engine::JavaResult{};
    };
    bridge.Register(settings_.hostActivityClass).Constructor().Method("quitUnityActivity", quit);
    bridge.Register(settings_.commonActivityClass).Constructor().Method("quitUnityActivity", quit);

    // The outer call fixes action and arity, and the lambda it returns is the handler, holding
    // copies because it outlives that call. The arity includes the activity: 3 for StartPageView
    // leaves two recorded arguments, 1 for EndPageView leaves none.
    auto factory = [this](std::string action, size_t arity) {
        return [this, action, arity](const engine::JavaArgs& args) {
            if (args.size() != arity)
                return engine::JavaResult::Fail(action + ": expected " + std::to_string(arity) +
                                                " arguments");
            return engine::JavaResult(engine::JavaValue(NewIntent(action, args)));
        };
    };
    // The configured class goes in front, so it is registered ahead of the extra names with the
    // same three factories.
    analyticsNames_.insert(analyticsNames_.begin(), settings_.analyticsClass);
    for (const auto& name : analyticsNames_)
        bridge.Register(name)
            .Constructor()
            .StaticMethod("getIntentForStartPageView", factory("StartPageView", 3))
            .StaticMethod("getIntentForTrackCustomWithResource", factory("TrackCustomWithResource", 5))
            .StaticMethod("getIntentForEndPageView", factory("EndPageView", 1));

    auto startIntent = [this](engine::JavaObject&, const engine::JavaArgs& args) {
        engine::JavaObjectPtr intent;
        if (args.size() == 1)
            if (auto o = std::get_if<engine::JavaObjectPtr>(&args[0])) intent = *o;
        // One check covers a wrong argument count, an argument that is no object, and a null
        // object; nothing is recorded for them.
        if (!intent) return engine::JavaResult::Fail("startIntent: expected an intent");
        StartedIntent started;
        // A missing or differently typed action leaves the text empty instead of failing the call.
        if (auto a = std::get_if<std::string>(&intent->fields["action"])) started.action = *a;
        int argc = 0;
        if (auto n = std::get_if<int>(&intent->fields["argc"])) argc = *n;
        // An argument that is not a string is skipped, so the recorded list can be shorter than
        // argc. Intents from NewIntent hold only strings here.
        for (int i = 0; i < argc; ++i)
            if (auto s = std::get_if<std::string>(&intent->fields["arg" + std::to_string(i)]))
                started.args.push_back(*s);
        // Appending keeps the intents in the order the module started them.
        intents_.push_back(std::move(started));
        return engine::JavaResult{};
    };
    analyticsActivityNames_.insert(analyticsActivityNames_.begin(), settings_.analyticsActivityClass);
    for (const auto& name : analyticsActivityNames_)
        bridge.Register(name).Constructor().Method("startIntent", startIntent);

    // The current activity is an object of the player class; sending it back ends the run.
    auto activity = std::make_shared<engine::JavaObject>(settings_.playerClass, nextIntentId_++);
    bridge.Register(settings_.playerClass)
        .StaticField("currentActivity", engine::JavaValue{activity})
        .Method("moveTaskToBack", [this](engine::JavaObject&, const engine::JavaArgs&) {
            Exit(HostExit::MovedToBackground);
            return engine::JavaResult(engine::JavaValue(true));
        });
}

// The first match wins, so a name used for both a host activity and analytics counts as the host
// activity. The configured analytics names are compared again after the lists because they enter
// those only in Register.
std::string HostClasses::Role(const std::string& className) const {
    if (className == settings_.hostActivityClass) return "host activity";
    if (className == settings_.commonActivityClass) return "common host activity";
    for (const auto& n : analyticsNames_)
        if (className == n) return "analytics service";
    for (const auto& n : analyticsActivityNames_)
        if (className == n) return "analytics activity";
    if (className == settings_.analyticsClass) return "analytics service";
    if (className == settings_.analyticsActivityClass) return "analytics activity";
    if (className == settings_.playerClass) return "player";
    if (className == "android.content.Intent") return "intent";
    return "unregistered class";
}

}  // namespace qorvote::host
