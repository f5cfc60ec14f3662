/*
 * Keeps a registry of host classes under string names and runs calls against it, logging each
 * attempt. Registration fills the class table through a chained builder. A call then takes the
 * lock, appends its log entry, looks up the class and member, and copies the handler out. The
 * handler runs with the lock released, and a success is marked in the log afterwards under a
 * second lock. Failed lookups return early, so their entries stay in the log with ok false.
 */
#include "engine/device/JavaBridge.h"

#include <exception>

namespace engine {

namespace {
// Turns a std::exception thrown by host code into a failed result. That includes the
// std::bad_function_call from a handler registered as an empty std::function.
template <class F>
JavaResult Guarded(F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        return JavaResult::Fail(std::string("Java exception: ") + e.what());
    }
}
}  // namespace

JavaBridge::ClassBuilder& JavaBridge::ClassBuilder::Constructor(ConstructorFn fn) {
    std::lock_guard lock(bridge_.mutex_);
    auto& def = bridge_.classes_[name_];
    def.constructible = true;
    def.constructor = std::move(fn);
    return *this;
}

// Registering the same name again replaces the handler; a call already under way keeps the copy it
// took.
JavaBridge::ClassBuilder& JavaBridge::ClassBuilder::Method(const std::string& name, MethodFn fn) {
    std::lock_guard lock(bridge_.mutex_);
    bridge_.classes_[name_].methods[name] = std::move(fn);
    return *this;
}

JavaBridge::ClassBuilder& JavaBridge::ClassBuilder::StaticMethod(const std::string& name, StaticFn fn) {
    std::lock_guard lock(bridge_.mutex_);
    bridge_.classes_[name_].statics[name] = std::move(fn);
    return *this;
}

JavaBridge::ClassBuilder& JavaBridge::ClassBuilder::StaticField(const std::string& name, JavaValue value) {
    std::lock_guard lock(bridge_.mutex_);
    bridge_.classes_[name_].fields[name] = std::move(value);
    return *this;
}

JavaBridge::ClassBuilder JavaBridge::Register(const std::string& className) {
    {
        std::lock_guard lock(mutex_);
        // Creates an empty definition, so the class is known even before it has members.
        // Registering a name again keeps what it already holds.
        classes_[className];
    }
    return ClassBuilder(*this, className);
}

void JavaBridge::SetPlayerClass(std::string className) {
    std::lock_guard lock(mutex_);
    playerClass_ = std::move(className);
}

// The caller must hold mutex_. It returns an index, not a reference, because nested calls can grow
// the vector and move its entries.
size_t JavaBridge::Record(JavaCall call) {
    calls_.push_back(std::move(call));
    return calls_.size() - 1;
}

void JavaBridge::MarkOk(size_t index) {
    std::lock_guard lock(mutex_);
    // The log may have been cleared while the handler ran, so an index past the end is ignored.
    if (index < calls_.size()) calls_[index].ok = true;
}

JavaResult JavaBridge::New(const std::string& className, const JavaArgs& args) {
    ConstructorFn ctor;
    JavaObjectPtr object;
    size_t index;
    {
        std::lock_guard lock(mutex_);
        index = Record({JavaCall::Kind::Construct, className, "<init>", args, 0, false});
        auto it = classes_.find(className);
        if (it == classes_.end()) return JavaResult::Fail("Java class not found");
        if (!it->second.constructible) return JavaResult::Fail("Java constructor not found");
        ctor = it->second.constructor;
        // The id is taken under the lock, so each object gets its own number; it stays used up
        // even if the constructor then throws.
        object = std::make_shared<JavaObject>(className, nextId_++);
    }
    JavaResult result = Guarded([&] {
        // An empty constructor function is allowed and leaves the object as created.
        if (ctor) ctor(*object, args);
        return JavaResult(JavaValue(object));
    });
    if (result.ok()) MarkOk(index);
    return result;
}

JavaResult JavaBridge::Call(const JavaObjectPtr& object, const std::string& method, const JavaArgs& args) {
    MethodFn fn;
    size_t index;
    {
        std::lock_guard lock(mutex_);
        // A null receiver is logged too, with an empty class name and id 0, before the call fails.
        index = Record({JavaCall::Kind::Method, object ? object->ClassName() : std::string(), method,
                        args, object ? object->Id() : 0, false});
        if (!object) return JavaResult::Fail("Java call on a null object: " + method);
        auto it = classes_.find(object->ClassName());
        if (it == classes_.end()) return JavaResult::Fail("Java class not found");
        auto m = it->second.methods.find(method);
        if (m == it->second.methods.end()) return JavaResult::Fail("Java method not found: " + method);
        // Copied so that it stays valid once the lock is gone.
        fn = m->second;
    }
    JavaResult result = Guarded([&] { return fn(*object, args); });
    if (result.ok()) MarkOk(index);
    return result;
}

JavaResult JavaBridge::CallStatic(const std::string& className, const std::string& method,
                                  const JavaArgs& args) {
    StaticFn fn;
    size_t index;
    {
        std::lock_guard lock(mutex_);
        index = Record({JavaCall::Kind::StaticMethod, className, method, args, 0, false});
        auto it = classes_.find(className);
        if (it == classes_.end()) return JavaResult::Fail("Java class not found");
        auto m = it->second.statics.find(method);
        if (m == it->second.statics.end()) return JavaResult::Fail("Java method not found: " + method);
        fn = m->second;
    }
    JavaResult result = Guarded([&] { return fn(args); });
    if (result.ok()) MarkOk(index);
    return result;
}

// No host code runs here, so one lock covers the whole read. The entry is marked directly because
// MarkOk would lock the non-recursive mutex again.
JavaResult JavaBridge::GetStatic(const std::string& className, const std::string& field) {
    std::lock_guard lock(mutex_);
    size_t index = Record({JavaCall::Kind::StaticField, className, field, {}, 0, false});
    auto it = classes_.find(className);
    if (it == classes_.end()) return JavaResult::Fail("Java class not found");
    auto f = it->second.fields.find(field);
    if (f == it->second.fields.end()) return JavaResult::Fail("Java field not found: " + field);
    calls_[index].ok = true;
    return JavaResult(f->second);
}

JavaResult JavaBridge::CurrentActivity() {
    std::string player;
    {
        // The lock ends with this block, since GetStatic takes it itself.
        std::lock_guard lock(mutex_);
        player = playerClass_;
    }
    return GetStatic(player, "currentActivity");
}

std::vector<JavaCall> JavaBridge::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<JavaCall> JavaBridge::CallsSince(size_t first) const {
    std::lock_guard lock(mutex_);
    // With 5 calls logged, first = 3 gives entries 3 and 4, and first = 5 gives none. Without this
    // check a larger index would form an iterator past the end.
    if (first >= calls_.size()) return {};
    return {calls_.begin() + static_cast<std::ptrdiff_t>(first), calls_.end()};
}

void JavaBridge::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace engine
