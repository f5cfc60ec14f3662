// The voting panel's frame while the feed is applied again every frame: a 500-player game against
// a 5-player one (goal: at most 1.2 times the cost). Each frame runs the whole panel: the
// re-application with its card models, the twelve card updates, the marker and the trigger
// contacts, the tweens; "drawn" adds the 1080 x 1920 drawing, as on a device (where the frame
// changed: once the show's turn is over, a frame of the still wheel draws next to nothing).
// After the table, the drawn panel's frame times from the feed's arrival on (12 s of virtual time
// at 60 Hz, each frame timed on the wall clock, one core): median within 6 ms, p99 within 16.67 ms.
// The turn's frames, drawn over most of the wheel, make the p99; the still ones the median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "bench/GoalRatios.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/WallClock.h"
#include "engine/systems/UiSystems.h"
#include "module/common/Settings.h"
#include "module/config/Config.h"
#include "module/config/LanguageManager.h"
#include "module/voting/VotingScreen.h"
#include "scenes/match/VotingPanel.h"

namespace bench {
extern const char* const kSourceDir;  // qv_bench_paths
}

namespace {

namespace fs = std::filesystem;

qorvote::TargetsDataModel Game(int players) {
    qorvote::targets game;
    game.targetName = "Matchday 3";
    game.endTime = 4'000'000'000'000.0;  // open
    for (int i = 0; i < players; ++i) {
        qorvote::responses r;
        r.response = "player-" + std::to_string(i);
        r.votes = i % 17;
        r.metaData.playerName = "Player Number " + std::to_string(i);
        r.metaData.playerNumber = std::to_string(i % 99 + 1);
        r.metaData.playerPosition = "Midfielder";
        // A loopback port nothing listens on: the picture fails at once and the card keeps its
        // placeholder, with no traffic leaving the machine.
        r.metaData.playerImage = "https://127.0.0.1:9/players/headshot-" + std::to_string(i) + ".png";
        r.metaData.playerEnabled = true;
        game.responses.push_back(r);
    }
    qorvote::TargetsDataModel feed;
    feed.targets.push_back(game);
    return feed;
}

struct VotingPanelScene {
    fs::path data = fs::temp_directory_path() / ("qv-voting-bench-" + std::to_string(::getpid()));
    engine::Engine engine;
    engine::VirtualClock clock;
    engine::FrameRunner runner{engine, clock};
    engine::UiSystems ui;
    qorvote::VotingScreen* screen = nullptr;

    explicit VotingPanelScene(bool drawing) : ui(engine, drawing) {
        engine::SetLogToStderr(false);
        engine.SetScreenSize(1080, 1920);
        auto settings = qorvote::Settings::Load(std::string(bench::kSourceDir) + "/content/settings/dev.settings").value();
        qorvote::Settings::SetCurrent(settings);
        engine::DeviceSetup setup;
        settings.ApplyTo(setup);
        setup.dataFolder = data;
        engine::Device::Setup(setup);
        engine::Device::Install(engine);
        engine::SceneRegistry scenes;
        scenes.Add(3, "voting", [this] {
            engine::GameObject::Create("Config").AddComponent<qorvote::Config>();
            engine::GameObject::Create("LanguageManager").AddComponent<qorvote::LanguageManager>();
            auto& panel = engine::GameObject::Create("VotingScreen");
            panel.transform().Stretch();
            panel.AddComponent<engine::CanvasGroup>();
            screen = &panel.AddComponent<qorvote::VotingScreen>();
            qorvote::scenes::BuildVotingPanelContent(panel, *screen, {{0, 0}, {1, 0.78f}});
        });
        engine.SetScenes(std::move(scenes));
        engine.StartScene(3);
        runner.Frame();
        screen->SetTargetName("Matchday 3");
        screen->ShowScreen.Raise();
    }
    ~VotingPanelScene() {
        engine::Device::Reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
};

void VotingFrame(benchmark::State& state, bool drawing) {
    VotingPanelScene s(drawing);
    s.screen->TargetDataModelReceived.Raise(Game(int(state.range(0))));
    for (int i = 0; i < 120; ++i) s.runner.Frame();  // the totals are in, the show's turn is over
    for (auto _ : state) s.runner.Frame();
    state.counters["players"] = double(s.screen->PlayerCardData.size());
}

void BM_VotingPanelFrame(benchmark::State& state) { VotingFrame(state, false); }
void BM_VotingPanelFrameDrawn(benchmark::State& state) { VotingFrame(state, true); }

// A fixed number of frames from a fresh scene: every run times the same stretch of the wheel's
// turn (a run by time would end at a point that depends on the machine's speed).
BENCHMARK(BM_VotingPanelFrame)->Arg(5)->Arg(500)->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VotingPanelFrameDrawn)->Arg(5)->Arg(500)->Iterations(300)->Unit(benchmark::kMicrosecond);

// One run of the drawn panel from the feed's arrival: the frames' times.
engine::FrameTimes::Stats PanelFrameTimes(int players, int frames) {
    VotingPanelScene s(true);
    engine::FrameTimes times;
    s.screen->TargetDataModelReceived.Raise(Game(players));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        s.runner.Frame();
        times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return times.Summary();
}

// The two squads' runs take turns (5, 500, then 500, 5), so that a slow stretch of the machine
// falls on both alike.
void FrameTimeGoals(int rounds) {
    const int players[] = {5, 500};
    std::vector<benchbase::Pair> medians[2], p99s[2];
    for (int p : players) PanelFrameTimes(p, 120);  // warm-up
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const int i = r % 2 ? 1 - k : k;
            const double copyMs = benchbase::FrameCopyMs();
            const auto stats = PanelFrameTimes(players[i], 720);
            medians[i].push_back({copyMs, stats.medianMs});
            p99s[i].push_back({copyMs, stats.p99Ms});
        }
    for (int i = 0; i < 2; ++i) {
        const std::string what = "match-vote panel drawn, " + std::to_string(players[i]) + " players: frame ";
        benchbase::PrintFigureGoal(what + "median", medians[i], 6.0);
        benchbase::PrintFigureGoal(what + "p99", p99s[i], engine::FrameTimes::k60HzMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return benchbase::RunWithGoals(
        argc, argv,
        {{"voting panel frame, 500 players / 5 players", "BM_VotingPanelFrame/500/iterations:3600",
          "BM_VotingPanelFrame/5/iterations:3600", 1.2},
         // A drawn frame streams the whole screen through the memory the other cores share: twice the pairs.
         {"voting panel frame drawn, 500 players / 5 players", "BM_VotingPanelFrameDrawn/500/iterations:300",
          "BM_VotingPanelFrameDrawn/5/iterations:300", 1.2, 2}},
        FrameTimeGoals);
}
