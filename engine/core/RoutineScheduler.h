#pragma once
// The routines of one engine: started for a behaviour, resumed once a frame when what each
// waits for holds (a frame, a time, a predicate or a request in the update pass; the end of the
// frame after drawing), stopped with their owner. The engine steps it; behaviours start and stop
// their routines through it (see Routine.h for what a routine may wait on).
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    // Runs the routine at once up to its first wait; 0 for an empty routine.
    uint64_t Start(Behaviour& owner, Routine routine);
    void Stop(const Behaviour& owner, uint64_t id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(uint64_t id) const;
    int Count() const;

    // One pass: the update pass (endOfFrame = false) or the one after drawing.
    void Run(long long frame, double time, bool endOfFrame);
    // Routines of behaviours that are going now are never resumed again.
    void DropOwners(const std::unordered_set<Behaviour*>& gone);
    // Frees what has ended (not while it is being resumed).
    void Sweep();
    void Clear() { tasks_.clear(); }

private:
    void Resume(RoutineTask& task);

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
