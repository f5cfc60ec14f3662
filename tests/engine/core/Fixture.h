#pragma once
// A fresh engine on a virtual clock, 60 frames a second, for each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Clock.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : runner(engine, clock) { engine::SetLogToStderr(false); }
    ~EngineTest() override { engine::SetLogToStderr(true); }

    void Frames(int n) { runner.RunFrames(n); }
    void Seconds(double s) { runner.RunFor(s); }

    std::vector<std::string> j;  // journal of Recorders; outlives the engine's teardown
    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner;
};

// Records every lifecycle call into a shared journal as "<name>.<Hook>".
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logTicks) Note("Update");
        ++updates;
    }
    void FixedUpdate() override {
        if (logTicks) Note("FixedUpdate");
    }
    void LateUpdate() override {
        if (logTicks) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    bool logTicks = false;
    int updates = 0;

private:
    void Note(const char* hook) { journal_->push_back(gameObject().name + "." + hook); }
    std::vector<std::string>* journal_;
};

}  // namespace enginetest
