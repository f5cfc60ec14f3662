#include "engine/core/Clock.h"

#include <thread>

#include "engine/core/Engine.h"

namespace engine {

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void RealClock::WaitUntil(double t) {
    double now = Now();
    if (t > now) std::this_thread::sleep_for(std::chrono::duration<double>(t - now));
}

FrameRunner::FrameRunner(Engine& engine, Clock& clock, double frameTime)
    : engine_(engine), clock_(clock), frameTime_(frameTime), last_(clock.Now()) {
    engine.SetRealTime(!clock.IsVirtual());
}

void FrameRunner::Frame() {
    // Frames are due on a fixed beat, so a wait that wakes late is made up by the next one; a
    // runner more than a frame behind starts the beat again from now rather than rushing.
    if (next_ == 0 || clock_.IsVirtual()) next_ = last_ + frameTime_;
    clock_.WaitUntil(next_);
    double now = clock_.Now();
    next_ = now > next_ + frameTime_ ? now + frameTime_ : next_ + frameTime_;
    double dt = clock_.IsVirtual() ? frameTime_ : now - last_;
    last_ = now;
    const auto begin = std::chrono::steady_clock::now();
    engine_.Step(dt);
    lastStep_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void FrameRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

long long FrameRunner::RunFor(double seconds, const std::function<bool()>& stop) {
    double end = clock_.Now() + seconds - 1e-9;
    long long frames = 0;
    while (clock_.Now() < end) {
        Frame();
        ++frames;
        if (stop && stop()) break;
    }
    return frames;
}

}  // namespace engine
