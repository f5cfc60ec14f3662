/*
 * Keeps coroutines as heap-allocated tasks and resumes them when their recorded wait holds. Start
 * and Run both enter a routine through Resume, which turns away tasks that are cancelled, finished
 * or without a living owner. Stopping only marks a task; Sweep and DropOwners erase later and pass
 * over a task whose running count is above zero.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {

uint64_t RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return 0;
    auto task = std::make_unique<RoutineTask>();
    task->id = nextId_++;
    task->owner = &owner;
    task->ownerLife = owner.Token();
    task->root = h;
    task->leaf = h;
    h.promise().task = task.get();
    RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    // Code run here may start further routines and grow tasks_; raw stays good because the vector
    // moves the unique_ptrs, not the tasks.
    Resume(*raw);
    return raw->id;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    if (task.cancelled || task.finished || !task.ownerLife->alive) return;
    // Cleared before resuming, since clearing afterwards would wipe a wait set during the resume.
    task.wait = RoutineWait{};
    // Marks the task as in use: the lines after resume() still touch it, so it must not be erased
    // meanwhile.
    ++task.running;
    task.leaf.resume();
    --task.running;
    if (task.root.done()) task.finished = true;
}

void RoutineScheduler::Run(long long frame, double time, bool endOfFrame) {
    using K = RoutineWait::Kind;
    // Routines started during this pass wait for a later one.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.cancelled || t.finished || !t.ownerLife->alive || t.running) continue;
        bool go = false;
        switch (t.wait.kind) {
            case K::Frame: go = !endOfFrame && frame > t.wait.frame; break;
            // The frame test holds a wait back until a later frame even if its time has come. The
            // slack absorbs rounding: a resumeAt of 0.1 + 0.2 lies just above 0.3 but is met at
            // time 0.3.
            case K::Time: go = !endOfFrame && frame > t.wait.frame && time + 1e-9 >= t.wait.resumeAt; break;
            case K::Until:
                if (endOfFrame) break;
                try {
                    go = !t.wait.predicate || t.wait.predicate();
                } catch (...) {
                    // What the routine waits for failed: the routine ends with the error line any
                    // exception of a routine gives, and the frame goes on.
                    detail::LogRoutineException();
                    t.cancelled = true;
                }
                break;
            case K::EndOfFrame: go = endOfFrame; break;
            case K::None: break;
        }
        // Resume checks again, because the predicate itself may have stopped this routine.
        if (go) Resume(t);
    }
}

void RoutineScheduler::DropOwners(const std::unordered_set<Behaviour*>& gone) {
    for (auto& t : tasks_)
        if (gone.count(t->owner)) t->cancelled = true;
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return t->cancelled && t->running == 0; });
}

void RoutineScheduler::Sweep() {
    if (tasks_.empty()) return;
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) {
        return t->running == 0 && (t->finished || t->cancelled || !t->ownerLife->alive);
    });
}

void RoutineScheduler::Stop(const Behaviour& owner, uint64_t id) {
    // Needs both id and owner to match, so a behaviour cannot stop another's routine by its id.
    for (auto& t : tasks_)
        if (t->id == id && t->owner == &owner) t->cancelled = true;
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& t : tasks_)
        if (t->owner == &owner) t->cancelled = true;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (auto& t : tasks_)
        if (t->id == id) return !t->finished && !t->cancelled && t->ownerLife->alive;
    return false;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (auto& t : tasks_)
        if (!t->finished && !t->cancelled && t->ownerLife->alive) ++n;
    return n;
}

}  // namespace engine
