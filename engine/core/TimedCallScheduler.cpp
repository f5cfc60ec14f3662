/*
 * Holds delayed and repeating calls in a list that Run walks once per pass. Cancel only marks
 * entries, and Run erases marked or ownerless ones after its loop, so indices stay valid while
 * callbacks add or cancel calls.
 */
#include "engine/core/TimedCallScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

void TimedCallScheduler::Add(const Behaviour& owner, std::string name, double now, double delay, double period,
                             bool repeat, std::function<void()> call) {
    calls_.push_back(Call{&owner, owner.Token(), std::move(name), now + std::max(0.0, delay), period, repeat,
                          std::move(call)});
}

void TimedCallScheduler::Run(double now) {
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || !calls_[i].life->alive) continue;
        if (now + 1e-9 < calls_[i].due) continue;
        // A copy, because the callback may add calls and reallocate the list that holds the
        // original.
        auto call = calls_[i].call;
        if (calls_[i].repeat) {
            // Steps from the due time, not from now, so the rhythm does not drift. A late call
            // catches up once per pass: due 1.0, period 0.5, run at 2.2 becomes due 1.5 and runs
            // again next pass.
            calls_[i].due += calls_[i].period;
        } else {
            calls_[i].cancelled = true;
        }
        call();
    }
    if (n > 0) std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.life->alive; });
}

void TimedCallScheduler::Cancel(const Behaviour& owner, std::string_view name, bool all) {
    for (auto& c : calls_)
        if (c.owner == &owner && c.life->alive && (all || c.name == name)) c.cancelled = true;
}

bool TimedCallScheduler::IsInvoking(const Behaviour& owner, std::string_view name, bool any) const {
    for (auto& c : calls_)
        if (c.owner == &owner && !c.cancelled && c.life->alive && (any || c.name == name)) return true;
    return false;
}

int TimedCallScheduler::Count() const {
    int n = 0;
    for (auto& c : calls_)
        if (!c.cancelled && c.life->alive) ++n;
    return n;
}

}  // namespace engine
