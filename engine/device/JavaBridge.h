#pragma once
// The host bridge: host ("Java") classes registered by name, with a constructor, methods, static
// methods and static fields, as the host app stand-in provides them.
//
// Contract:
// - Arguments and results are strings, booleans, integers or objects (JavaValue).
// - Every call is recorded (class, member, arguments, success) before it runs, for tests.
// - An unknown class, constructor, method or field fails that one call with an error text; the
//   error never names the class (class names are settings), only the member.
// - A method that throws fails its call with the exception's text.
// - CurrentActivity() is the static field "currentActivity" of the player class.
// - Thread-safe; host functions run outside the bridge's lock and may call the bridge again.
//
//   auto& bridge = engine::Device::Bridge();
//   bridge.Register("com.example.Activity").Constructor().Method("quitUnityActivity",
//       [](engine::JavaObject&, const engine::JavaArgs&) { return engine::JavaResult{}; });
//   auto activity = bridge.New("com.example.Activity");
//   if (activity.ok()) bridge.Call(activity.object(), "quitUnityActivity");
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaValue = std::variant<std::monostate, std::string, bool, int, JavaObjectPtr>;
using JavaArgs = std::vector<JavaValue>;

class JavaObject {
public:
    JavaObject(std::string className, int id) : className_(std::move(className)), id_(id) {}
    const std::string& ClassName() const { return className_; }
    int Id() const { return id_; }
    // Free state for the host's methods (an intent's extras, say).
    std::map<std::string, JavaValue> fields;

private:
    std::string className_;
    int id_;
};

// The outcome of one call: the engine's result type over a Java value. A default one is a call
// that succeeded and returned nothing.
class JavaResult : public Result<JavaValue> {
public:
    JavaResult() : Result<JavaValue>(JavaValue{}) {}
    JavaResult(JavaValue value) : Result<JavaValue>(std::move(value)) {}         // NOLINT: a success
    JavaResult(Failure failure) : Result<JavaValue>(std::move(failure)) {}      // NOLINT
    JavaResult(Result<JavaValue> result) : Result<JavaValue>(std::move(result)) {}  // NOLINT

    // The object returned, or null (a failed call, or one that returned something else).
    JavaObjectPtr object() const {
        if (!ok()) return nullptr;
        auto p = std::get_if<JavaObjectPtr>(&value());
        return p ? *p : nullptr;
    }
    static JavaResult Fail(std::string text) { return engine::Fail(std::move(text)); }
};

struct JavaCall {
    enum class Kind { Construct, Method, StaticMethod, StaticField } kind;
    std::string className;
    std::string member;  // "<init>" for a constructor
    JavaArgs args;
    int objectId = 0;    // the receiver of a method
    bool ok = false;
};

class JavaBridge {
public:
    using MethodFn = std::function<JavaResult(JavaObject& self, const JavaArgs& args)>;
    using StaticFn = std::function<JavaResult(const JavaArgs& args)>;
    using ConstructorFn = std::function<void(JavaObject& created, const JavaArgs& args)>;

    class ClassBuilder {
    public:
        ClassBuilder& Constructor(ConstructorFn fn = [](JavaObject&, const JavaArgs&) {});
        ClassBuilder& Method(const std::string& name, MethodFn fn);
        ClassBuilder& StaticMethod(const std::string& name, StaticFn fn);
        ClassBuilder& StaticField(const std::string& name, JavaValue value);

    private:
        friend class JavaBridge;
        ClassBuilder(JavaBridge& bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
        JavaBridge& bridge_;
        std::string name_;
    };

    ClassBuilder Register(const std::string& className);
    void SetPlayerClass(std::string className);

    JavaResult New(const std::string& className, const JavaArgs& args = {});
    JavaResult Call(const JavaObjectPtr& object, const std::string& method, const JavaArgs& args = {});
    JavaResult CallStatic(const std::string& className, const std::string& method,
                          const JavaArgs& args = {});
    JavaResult GetStatic(const std::string& className, const std::string& field);
    JavaResult CurrentActivity();

    std::vector<JavaCall> Calls() const;
    // The calls from index `first` on, so a watcher copies only what it has not seen.
    std::vector<JavaCall> CallsSince(size_t first) const;
    void ClearCalls();

private:
    struct ClassDef {
        bool constructible = false;
        ConstructorFn constructor;
        std::map<std::string, MethodFn> methods;
        std::map<std::string, StaticFn> statics;
        std::map<std::string, JavaValue> fields;
    };

    size_t Record(JavaCall call);
    void MarkOk(size_t index);

    mutable std::mutex mutex_;
    std::map<std::string, ClassDef> classes_;
    std::vector<JavaCall> calls_;
    std::string playerClass_;
    int nextId_ = 1;
};

}  // namespace engine
