#include "engine/core/Workers.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace engine::Workers {
namespace {

using Clock = std::chrono::steady_clock;

struct Worker {
    Clock::time_point deadline;
    bool done = false;
    std::thread thread;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable ended;
    std::list<Worker> workers;

    // Joins the threads that have ended (their bodies have returned, so the join is immediate).
    void ReapLocked() {
        for (auto it = workers.begin(); it != workers.end();) {
            if (!it->done) {
                ++it;
                continue;
            }
            if (it->thread.joinable()) it->thread.join();
            it = workers.erase(it);
        }
    }
};

// Never destroyed: a worker left running past its limit may still report to it during exit.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

void Start(std::chrono::milliseconds limit, std::function<void()> work) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.ReapLocked();
    r.workers.push_back(Worker{Clock::now() + limit, false, {}});
    Worker* self = &r.workers.back();  // list elements keep their address
    self->thread = std::thread([&r, self, work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& e) {
            LogError(std::string("worker ended with an exception: ") + e.what());
        }
        std::lock_guard lock(r.mutex);
        self->done = true;
        r.ended.notify_all();
    });
}

void YieldToFrames() {
    // Linux gives each thread a nice value of its own.
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
}

int Running() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(std::count_if(r.workers.begin(), r.workers.end(), [](const Worker& w) { return !w.done; }));
}

bool WaitAll() {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    auto unfinished = [&] {
        return std::count_if(r.workers.begin(), r.workers.end(), [](const Worker& w) { return !w.done; });
    };
    // A worker may start the next one of its line as it ends: that one is waited for too, up to
    // its own deadline.
    for (;;) {
        Clock::time_point last = Clock::now();
        for (const auto& w : r.workers)
            if (!w.done) last = std::max(last, w.deadline);
        if (r.ended.wait_until(lock, last, [&] { return unfinished() == 0; })) break;
        bool later = false;
        for (const auto& w : r.workers)
            if (!w.done && w.deadline > last) later = true;
        if (!later) break;
    }
    r.ReapLocked();
    const auto left = unfinished();
    if (left == 0) return true;
    // Those left go on alone; their entries stay so that they can still mark themselves done.
    for (auto& w : r.workers)
        if (!w.done && w.thread.joinable()) w.thread.detach();
    lock.unlock();
    LogWarning(std::to_string(left) + " worker(s) still running past their time-out at shutdown");
    return false;
}

}  // namespace engine::Workers
