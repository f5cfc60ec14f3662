#pragma once
// The timed calls of one engine, keyed by (behaviour, name): each runs once its time has come,
// once or every period, while its behaviour lives (also when it is disabled). The engine runs
// them once a frame after the routines; behaviours add and cancel theirs through it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;

class TimedCallScheduler {
public:
    // Due at `now + delay` (a negative delay counts as none), then every `period` if `repeat`.
    void Add(const Behaviour& owner, std::string name, double now, double delay, double period, bool repeat,
             std::function<void()> call);
    // Every call of `owner` named `name`, or all of them.
    void Cancel(const Behaviour& owner, std::string_view name, bool all);
    bool IsInvoking(const Behaviour& owner, std::string_view name, bool any) const;
    int Count() const;

    // Runs what is due at `now`; calls added meanwhile wait for the next frame.
    void Run(double now);
    void Clear() { calls_.clear(); }

private:
    struct Call {
        const Behaviour* owner;
        WeakLife life;
        std::string name;
        double due;
        double period;
        bool repeat;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
};

}  // namespace engine
