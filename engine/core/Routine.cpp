/*
 * Supplies the parts of routines that need the engine clock or the log, and frees a finished or
 * dropped task's coroutine.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

RoutineTask::~RoutineTask() {
    // Nested routines live in awaiters inside the parent's frame, so destroying the root frees
    // them too.
    if (root) root.destroy();
}

namespace detail {

RoutineWait MakeWait(RoutineWait::Kind kind, double seconds) {
    RoutineWait w;
    w.kind = kind;
    auto& e = Engine::Current();
    w.frame = e.frameCount();
    w.resumeAt = e.time() + seconds;
    return w;
}

void LogRoutineException() {
    try {
        // Rethrows the exception being handled, so this must be called from within a handler.
        throw;
    } catch (const std::exception& ex) {
        LogError(std::string("Exception in routine: ") + ex.what());
    } catch (...) {
        LogError("Exception in routine");
    }
}

}  // namespace detail
}  // namespace engine
