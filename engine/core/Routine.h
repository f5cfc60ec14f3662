#pragma once
// Routines: step-wise work written as C++20 coroutines and resumed by the engine once a frame.
//
//   engine::Routine Splash::Run() {
//       co_await engine::Seconds{2};           // resumes in the first frame at least 2 s later
//       co_await engine::NextFrame{};          // resumes in the next frame
//       auto answer = co_await request;        // anything with Ready() and Result(): a download
//       co_await LoadNext();                   // a nested routine runs to its end first
//       co_await engine::EndOfFrame{};         // after this frame has been drawn
//   }
//   StartRoutine(Run());
//
// A routine runs at once up to its first wait. It belongs to the behaviour that started it and
// ends when that behaviour is destroyed or its object deactivated, or on StopRoutine /
// StopAllRoutines; a stopped routine is never resumed again. An exception escaping a routine is
// logged as an error and ends that routine. A routine that ends while it waits on something it
// can cancel (an HTTP request: anything with Cancel()) cancels it, whatever ends the routine, so
// no transfer outlives the routine that wanted it and its answer is never reported.
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    double value = 0;
};
// Resumes in the first frame in which the predicate holds (checked once a frame).
struct Until {
    std::function<bool()> predicate;
};

template <class T>
concept Pollable = requires(T& t) {
    { t.Ready() } -> std::convertible_to<bool>;
    t.Result();
};
template <class T>
concept Cancellable = requires(T& t) { t.Cancel(); };

struct RoutineWait {
    enum class Kind { None, Frame, Time, EndOfFrame, Until } kind = Kind::None;
    long long frame = 0;    // frame in which the wait began
    double resumeAt = 0;    // for Time
    std::function<bool()> predicate;
};

struct RoutineTask;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// One running top-level routine as the engine schedules it.
struct RoutineTask {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    WeakLife ownerLife;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // innermost nested routine, the one to resume
    RoutineWait wait;
    bool finished = false;
    bool cancelled = false;
    int running = 0;
    ~RoutineTask();
};

namespace detail {
RoutineWait MakeWait(RoutineWait::Kind kind, double seconds = 0);
void LogRoutineException();
}  // namespace detail

struct Routine::promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> parent;
    bool failed = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto& p = h.promise();
            if (p.parent && !p.failed && p.task) {
                p.task->leaf = p.parent;
                return p.parent;
            }
            if (p.task) p.task->finished = true;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {
        detail::LogRoutineException();
        failed = true;
    }

    struct WaitAwaiter {
        promise_type* self;
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) { self->task->wait = std::move(wait); }
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {this, detail::MakeWait(RoutineWait::Kind::Frame)}; }
    WaitAwaiter await_transform(EndOfFrame) { return {this, detail::MakeWait(RoutineWait::Kind::EndOfFrame)}; }
    WaitAwaiter await_transform(Seconds s) { return {this, detail::MakeWait(RoutineWait::Kind::Time, s.value)}; }
    WaitAwaiter await_transform(Until u) {
        auto w = detail::MakeWait(RoutineWait::Kind::Until);
        w.predicate = std::move(u.predicate);
        return {this, std::move(w)};
    }

    struct ChildAwaiter {
        promise_type* self;
        Routine child;
        bool await_ready() const noexcept { return !child.Valid(); }
        std::coroutine_handle<> await_suspend(Handle parentHandle) {
            auto h = ChildHandle();
            h.promise().task = self->task;
            h.promise().parent = parentHandle;
            self->task->leaf = h;
            return h;
        }
        void await_resume() const noexcept {}
        Handle ChildHandle() {
            // The child's frame stays owned by `child` and is freed with this awaiter.
            Handle h = child.Release();
            child = Routine(h);
            return h;
        }
    };
    ChildAwaiter await_transform(Routine&& child) { return {this, std::move(child)}; }
    ChildAwaiter await_transform(Routine& child) { return {this, std::move(child)}; }

    template <Pollable P>
    struct PollAwaiter {
        promise_type* self;
        P pending;
        bool suspended = false;
        PollAwaiter(promise_type* s, P p) : self(s), pending(std::move(p)) {}
        PollAwaiter(const PollAwaiter&) = delete;
        // Destroyed while still suspended: the routine ended before the answer came.
        ~PollAwaiter() {
            if constexpr (Cancellable<P>)
                if (suspended && !pending.Ready()) pending.Cancel();
        }
        bool await_ready() { return pending.Ready(); }
        void await_suspend(std::coroutine_handle<>) {
            suspended = true;
            auto w = detail::MakeWait(RoutineWait::Kind::Until);
            w.predicate = [this] { return pending.Ready(); };
            self->task->wait = std::move(w);
        }
        decltype(auto) await_resume() {
            suspended = false;
            return pending.Result();
        }
    };
    template <Pollable P>
    PollAwaiter<std::remove_cvref_t<P>> await_transform(P&& p) {
        return {this, std::forward<P>(p)};
    }
};

}  // namespace engine
