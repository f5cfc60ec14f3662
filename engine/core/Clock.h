#pragma once
// Clocks that drive the frame loop: a virtual one for tests and fast runs (time moves only when
// stepped), a real one for the app. FrameRunner steps an engine against either.
//
//   engine::VirtualClock clock;
//   engine::FrameRunner run(engine, clock);     // 60 frames a second of virtual time
//   run.RunFor(2.5);                             // 150 frames, instantly
#include <chrono>
#include <functional>

namespace engine {

class Engine;

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds, monotonic
    virtual bool IsVirtual() const = 0;
    // Waits until Now() reaches `t` (the virtual clock just jumps there).
    virtual void WaitUntil(double t) = 0;
};

class VirtualClock : public Clock {
public:
    double Now() const override { return now_; }
    bool IsVirtual() const override { return true; }
    void WaitUntil(double t) override {
        if (t > now_) now_ = t;
    }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

class RealClock : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override;
    bool IsVirtual() const override { return false; }
    void WaitUntil(double t) override;

private:
    std::chrono::steady_clock::time_point start_;
};

class FrameRunner {
public:
    // Tells the engine whether its frames follow the wall clock (Engine::realTime).
    FrameRunner(Engine& engine, Clock& clock, double frameTime = 1.0 / 60.0);

    // One frame: on a virtual clock exactly frameTime long; on a real one, as long as it took
    // (frames start on a beat of frameTime, so on average no shorter than frameTime).
    void Frame();
    void RunFrames(int count);
    // How long the last Frame()'s Engine::Step took on the wall clock (the wait before it not
    // counted), whatever clock drives the frames.
    double lastStepSeconds() const { return lastStep_; }
    // Runs until `seconds` have passed or `stop` returns true (checked after each frame).
    // Returns the number of frames run.
    long long RunFor(double seconds, const std::function<bool()>& stop = {});
    double frameTime() const { return frameTime_; }

private:
    Engine& engine_;
    Clock& clock_;
    double frameTime_;
    double last_;
    double next_ = 0;  // when the next frame is due (real clock)
    double lastStep_ = 0;
};

}  // namespace engine
