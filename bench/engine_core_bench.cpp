// Per-frame cost of the engine's schedulers.
//  - Frame/N: one Engine::Step with N behaviours that override Update (and nothing else).
//  - PlainVirtualLoop/N: the same N objects' Update called through a plain loop of virtual calls.
//    The ratio of the two is the frame loop's overhead; goal: within 1.5x.
//  - TweensAndTimedCalls: one frame with 1,000 running tweens and 1,000 pending timed calls.
#include <benchmark/benchmark.h>

#include <string>

#include <vector>

#include "bench/GoalRatios.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"

namespace {

struct Counter : engine::Behaviour {
    void Update() override { benchmark::DoNotOptimize(++n); }
    long n = 0;
};

void Frame(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::Create("b").AddComponent<Counter>();
    e.Step(1.0 / 60);  // Start
    for (auto _ : state) e.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
}

void PlainVirtualLoop(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::Engine e;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::Behaviour*> list;
    for (int i = 0; i < n; ++i) list.push_back(&engine::GameObject::Create("b").AddComponent<Counter>());
    for (auto _ : state)
        for (auto* b : list) b->Update();
    state.SetItemsProcessed(state.iterations() * n);
}

void TweensAndTimedCalls(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::Engine e;
    struct Owner : engine::Behaviour {};
    auto& owner = engine::GameObject::Create("o").AddComponent<Owner>();
    float sink = 0;
    for (int i = 0; i < 1000; ++i) {
        engine::tween::Float(owner, 0, 1, 1e9f, [&sink](float v) { sink += v; });
        owner.Invoke("t" + std::to_string(i), 1e9, [] {});
    }
    for (auto _ : state) e.Step(1.0 / 60);
    benchmark::DoNotOptimize(sink);
}

}  // namespace

BENCHMARK(Frame)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(PlainVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(TweensAndTimedCalls);

int main(int argc, char** argv) {
    std::vector<benchbase::Goal> goals;
    for (const char* n : {"100", "1000", "10000"})
        // A frame of a few hundred nanoseconds depends on where its objects landed: three
        // times the pairs.
        goals.push_back({std::string("frame dispatch / plain virtual loop, ") + n + " behaviours",
                         std::string("Frame/") + n, std::string("PlainVirtualLoop/") + n, 1.5, 3});
    return benchbase::RunWithGoals(argc, argv, goals);
}
