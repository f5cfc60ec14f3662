#pragma once
// Goal ratios for a benchmark binary: each goal names our benchmark, its bare baseline and the
// highest ratio allowed. RunWithGoals() first measures each goal as pairs: one warm-up pair thrown
// away, then 2 x --goal_rounds=N pairs (N is 16 unless told, times the goal's roundsTimes), the
// binary's goals taking turns round by round, so that a busy minute of the machine falls on all of
// them a little, not on one goal whole.
//
// A pair is a process of its own: this binary started afresh (--goal_child), so that nothing it
// allocates is laid out by the runs before it and it draws its own address-space layout (where
// the stack, heap and libraries fall moves a short benchmark by a tenth; a goal's median is then
// over many layouts). In it the two sides take turns, kTurnsPerPair short runs each (0.03 s after
// 0.01 s of warm-up unless the command line says otherwise), ours first, then the baseline first.
// The pair's ratio is each side's quickest run over the other's: both sides are timed the same
// way, within tens of milliseconds of each other, and the quickest of a side's runs is the one
// least slowed by the neighbours (this shared machine's speed moves by half within a second).
// The whole binary, threads it starts included, runs on one core: the first the process may use
// (so under `taskset -c 0,1` core 0).
//
// Halfway through each pair a reference workload runs: copies of one 1080 x 1920 frame (8 MB,
// beyond the core's caches), which take longer while the other cores load the memory all of them
// share. The goal's ratio is the median of the pairs' ratios over the half of the pairs whose
// reference ran quickest (see QuietHalf). The spread is their middle half (25th to 75th
// percentile), then the median of every pair and the reference's median copy. One line per goal:
//   goal | <what> | <ratio> | <limit> | met | <p25>-<p75>, all pairs <median>, frame copy <ms> ms
// A goal whose two sides --benchmark_filter does not both select prints nothing. Then the
// benchmarks run as the command line asks (the usual table, 0.1 s runs after 0.05 s of warm-up).
// scripts/bench collects the goal lines into one table.
//
// Frame times against a budget are not ratios: PrintFigureGoal() prints them in milliseconds
// against the budget (a "budget | ..." line), as slow as this machine ran them.
//
//   int main(int argc, char** argv) {
//       return benchbase::RunWithGoals(argc, argv, {{"feed / DOM", "BM_Feed", "BM_Dom", 1.5}});
//   }
#include <benchmark/benchmark.h>

#include "bench/FrameCopy.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace benchbase {

struct Goal {
    std::string what;
    std::string ours;
    std::string base;
    double limit;
    // Pairs for this goal: --goal_rounds times this. For runs too short to hide how a process's
    // memory happened to be laid out, whose ratios scatter more from one child to the next.
    int roundsTimes = 1;
};

// The usual console table, in colour only on a terminal (as the library's own reporter does).
class ShowingReporter : public benchmark::ConsoleReporter {
public:
    ShowingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
};

// Prints nothing; keeps the nanoseconds per iteration of every repetition of the last run.
class CollectingReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                ns.push_back(run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit));
    }
    std::vector<double> ns;
};

inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t lo = size_t(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// One run of the named benchmark alone: the median of its repetitions, in nanoseconds per
// iteration (negative when it did not run).
inline double TimeOnce(const std::string& name) {
    CollectingReporter collect;
    benchmark::RunSpecifiedBenchmarks(&collect, "^" + name + "$");
    return collect.ns.empty() ? -1 : Quantile(collect.ns, 0.5);
}

// The benchmark library's flags for the processes that measure a pair.
inline std::vector<std::string>& LibraryFlags() {
    static std::vector<std::string> flags;
    return flags;
}

// Runs of each side in one pair's process.
constexpr int kTurnsPerPair = 4;

// What a process started for a goal's pair sends back.
struct PairResult {
    double ratio = -1;        // ours / baseline, each side's quickest run
    double referenceMs = -1;  // the frame copy timed halfway through
};

// One pair of a goal, measured in this binary started anew (see RunAsGoalChild): `turns` short
// runs of each side, taking turns (ours first, then the baseline first, ...), so that both sides
// meet the machine as it was within a few tens of milliseconds of each other.
inline PairResult PairInFreshProcess(const std::string& ours, const std::string& base, int turns) {
    PairResult result;
    int fds[2];
    if (::pipe(fds) != 0) return result;
    std::vector<std::string> words{"/proc/self/exe", "--goal_child=" + ours, "--goal_child_base=" + base,
                                   "--goal_child_turns=" + std::to_string(turns),
                                   "--goal_child_fd=" + std::to_string(fds[1])};
    words.insert(words.end(), LibraryFlags().begin(), LibraryFlags().end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (pid > 0) {
        if (::read(fds[0], &result, sizeof result) != ssize_t(sizeof result)) result = {};
        ::waitpid(pid, nullptr, 0);
    }
    ::close(fds[0]);
    return result;
}

// The reference workload: the median of 24 copies of one 1080 x 1920 frame, in milliseconds
// (as bench/memory_probe, which scripts/bench runs beside the whole scenes).
inline double FrameCopyMs() { return MedianFrameCopyMs(24, 4); }

// Whether the command line's --benchmark_filter lets this benchmark run (the library's rule: a
// regular expression searched in the name, "-" in front for the opposite, empty or "all" for all).
inline bool Selected(const std::string& name) {
    std::string filter = benchmark::GetBenchmarkFilter();
    if (filter.empty() || filter == "all") return true;
    const bool negative = filter[0] == '-';
    if (negative) filter.erase(0, 1);
    try {
        return std::regex_search(name, std::regex(filter)) != negative;
    } catch (const std::regex_error&) {
        return false;
    }
}

// `all`: the median of every pair, and `copyMs` the reference's median, shown after the spread when given.
inline void PrintGoalLine(const std::string& what, double ratio, double limit, double p25, double p75,
                          double all = -1, double copyMs = -1) {
    char every[96] = "";
    if (all >= 0 && copyMs >= 0)
        std::snprintf(every, sizeof every, ", all pairs %.2f, frame copy %.2f ms", all, copyMs);
    else if (all >= 0)
        std::snprintf(every, sizeof every, ", all pairs %.2f", all);
    std::printf("goal | %s | %.3f | %.2f | %s | %.2f-%.2f%s\n", what.c_str(), ratio, limit,
                ratio <= limit ? "met" : "MISSED", p25, p75, every);
    std::fflush(stdout);
}

struct Pair {
    double referenceMs;  // the frame copy run beside the pair
    double ratio;        // ours / baseline (or, for PrintFigureGoal, the figure in ms)
};

// The ratios of the quieter half of the pairs: those whose reference copy ran quickest. Work on
// other cores slows the memory every core shares, a side that streams more memory more than the
// other, so a pair run while the neighbours were busy tells of them rather than of the code. The
// choice is by the reference's clock alone: chosen by either side's own time, it would keep the
// pairs where that side happened to be quick (a quick baseline, a large ratio) and drift with the
// noise instead of leaving it.
inline std::vector<double> QuietHalf(std::vector<Pair> pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.referenceMs < b.referenceMs; });
    std::vector<double> ratios;
    for (size_t i = 0; i < (pairs.size() + 1) / 2; ++i) ratios.push_back(pairs[i].ratio);
    return ratios;
}

// A figure against its budget, from samples of it (frame times: the median or p99 of a run each
// round), each with the reference (FrameCopyMs) timed just before its run: the median over the
// quiet half of the samples, as for the ratios, in milliseconds. One line:
//   budget | <what> | <ms> | <budget ms> | met | <p25>-<p75> ms, all rounds <median> ms, frame copy <ms> ms
inline void PrintFigureGoal(const std::string& what, const std::vector<Pair>& samples, double budgetMs) {
    if (samples.empty() || budgetMs <= 0) return;
    std::vector<double> all, copies;
    for (const auto& p : samples) all.push_back(p.ratio), copies.push_back(p.referenceMs);
    const std::vector<double> quiet = QuietHalf(samples);
    const double figure = Quantile(quiet, 0.5);
    std::printf("budget | %s | %.3f | %.2f | %s | %.3f-%.3f ms, all rounds %.3f ms, frame copy %.2f ms\n", what.c_str(),
                figure, budgetMs, figure <= budgetMs ? "met" : "MISSED", Quantile(quiet, 0.25), Quantile(quiet, 0.75),
                Quantile(all, 0.5), Quantile(copies, 0.5));
    std::fflush(stdout);
}

// Removes --goal_rounds=N from the command line; 16 unless told.
inline int TakeGoalRounds(int& argc, char** argv) {
    int rounds = 16;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--goal_rounds=", 14) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 14));
        else
            argv[out++] = argv[i];
    }
    argc = out;
    return rounds;
}

// Keeps this thread, and the threads it starts from now on, on the first core it may use.
inline void PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
}

// A process started by PairInFreshProcess: --goal_child=OURS --goal_child_base=BASE
// --goal_child_turns=N --goal_child_fd=FD and the library's flags. Sends its PairResult to FD.
// Returns only when this is not such a process.
inline void RunAsGoalChild(int argc, char** argv) {
    auto value = [&](int i, const char* flag) -> const char* {
        const size_t n = std::strlen(flag);
        return i < argc && std::strncmp(argv[i], flag, n) == 0 ? argv[i] + n : nullptr;
    };
    const char* ours = value(1, "--goal_child=");
    const char* base = value(2, "--goal_child_base=");
    const char* turns = value(3, "--goal_child_turns=");
    const char* fd = value(4, "--goal_child_fd=");
    if (!ours || !base || !turns || !fd) return;
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 5, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    const int n = std::max(1, std::atoi(turns));
    double quickestOurs = -1, quickestBase = -1;
    PairResult result;
    for (int t = 0; t < n; ++t) {
        double a, b;
        if (t % 2 == 0) a = TimeOnce(ours), b = TimeOnce(base);
        else b = TimeOnce(base), a = TimeOnce(ours);
        if (a > 0 && (quickestOurs < 0 || a < quickestOurs)) quickestOurs = a;
        if (b > 0 && (quickestBase < 0 || b < quickestBase)) quickestBase = b;
        if (t == n / 2 - 1 || n == 1) result.referenceMs = FrameCopyMs();
    }
    if (quickestOurs > 0 && quickestBase > 0) result.ratio = quickestOurs / quickestBase;
    const bool sent = ::write(std::atoi(fd), &result, sizeof result) == ssize_t(sizeof result);
    std::fflush(stdout);
    ::_exit(sent ? 0 : 1);
}

// `extra` runs after the ratio goals: figure goals that time something other than a benchmark.
inline int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals,
                        const std::function<void(int rounds)>& extra = {}) {
    RunAsGoalChild(argc, argv);
    const int rounds = TakeGoalRounds(argc, argv);
    PinToOneCore();
    // Our defaults first: a flag given on the command line comes later and wins.
    std::vector<std::string> words{argv[0], "--benchmark_min_time=0.1", "--benchmark_min_warmup_time=0.05"};
    words.insert(words.end(), argv + 1, argv + argc);
    // A pair's runs are short, so that its two sides run close together in time.
    LibraryFlags() = {"--benchmark_min_time=0.03", "--benchmark_min_warmup_time=0.01"};
    LibraryFlags().insert(LibraryFlags().end(), argv + 1, argv + argc);
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    // The goals first, each pair in a process of its own. The goals take turns, a round of each at
    // a time (after a warm-up pair each), so that every goal's pairs spread over the whole stretch
    // the goals take.
    std::vector<const Goal*> chosen;
    for (const auto& g : goals)
        if (Selected(g.ours) && Selected(g.base)) chosen.push_back(&g);
    std::vector<std::vector<Pair>> pairs(chosen.size());
    for (int round = -1; round < 2 * rounds; ++round)
        for (size_t k = 0; k < chosen.size(); ++k) {
            const Goal& g = *chosen[k];
            for (int n = 0; n < (round < 0 ? 1 : std::max(1, g.roundsTimes)); ++n) {
                const PairResult p = PairInFreshProcess(g.ours, g.base, kTurnsPerPair);
                if (round >= 0 && p.ratio > 0 && p.referenceMs > 0) pairs[k].push_back({p.referenceMs, p.ratio});
            }
        }
    for (size_t k = 0; k < chosen.size(); ++k) {
        if (pairs[k].empty()) continue;
        std::vector<double> all, copies;
        for (const auto& p : pairs[k]) all.push_back(p.ratio), copies.push_back(p.referenceMs);
        std::vector<double> quiet = QuietHalf(pairs[k]);
        PrintGoalLine(chosen[k]->what, Quantile(quiet, 0.5), chosen[k]->limit, Quantile(quiet, 0.25),
                      Quantile(quiet, 0.75), Quantile(all, 0.5), Quantile(copies, 0.5));
    }
    ShowingReporter shown;
    benchmark::RunSpecifiedBenchmarks(&shown);
    std::printf("\n");
    std::fflush(stdout);
    if (extra) extra(rounds);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchbase
