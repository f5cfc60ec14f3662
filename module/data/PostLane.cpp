/*
 * Runs queued jobs one at a time by chaining them: Queue launches a job or parks it, and the end
 * of each job calls StartNext, which launches the front one or marks the lane idle. mutex_ guards
 * running_ and waiting_.
 */
#include "module/data/PostLane.h"

#include <algorithm>

#include "engine/core/Workers.h"

namespace qorvote {

void PostLane::Queue(std::chrono::milliseconds limit, std::function<void()> work, std::string replaceKey) {
    std::unique_lock lock(mutex_);
    if (!replaceKey.empty())
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [&](const Job& j) { return j.key == replaceKey; }),
                       waiting_.end());
    // A replacement joins at the back: with A and B waiting, a new A leaves B, then A.
    Job job{limit, std::move(work), std::move(replaceKey)};
    if (running_) {
        waiting_.push_back(std::move(job));
        return;
    }
    running_ = true;
    lock.unlock();
    Launch(std::move(job));
}

void PostLane::Launch(Job job) {
    engine::Workers::Start(job.limit, [this, work = std::move(job.work)] {
        // The next post starts however this one ended (an exception is logged by the worker).
        struct Next {
            PostLane* lane;
            ~Next() { lane->StartNext(); }
        } next{this};
        work();
    });
}

void PostLane::StartNext() {
    std::unique_lock lock(mutex_);
    if (waiting_.empty()) {
        running_ = false;
        return;
    }
    // running_ stays true across the handover, so a Queue call in between parks its job instead of
    // launching a second.
    Job next = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    Launch(std::move(next));
}

int PostLane::Pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiting_.size()) + (running_ ? 1 : 0);
}

}  // namespace qorvote
