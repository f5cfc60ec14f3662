#pragma once
// Goal ratios for a benchmark binary: each goal names our benchmark, its bare baseline and the
// highest ratio allowed. RunWithGoals() runs the benchmarks as the command line asks and then
// prints one line per goal, whatever the flags:
//   goal | <what> | <ratio> | <limit> | met
// The time of a benchmark is the median of its repetitions (the median aggregate when only
// aggregates are reported), in nanoseconds. A goal whose two sides did not both run prints
// nothing. scripts/bench collects these lines into one table.
//
//   int main(int argc, char** argv) {
//       return benchbase::RunWithGoals(argc, argv, {{"feed / DOM", "BM_Feed", "BM_Dom", 1.5}});
//   }
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchbase {

struct Goal {
    std::string what;
    std::string ours;
    std::string base;
    double limit;
};

class GoalReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, as the library's own reporter does.
    GoalReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            const double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Iteration)
                rounds_[name].push_back(ns);
            else if (run.aggregate_name == "median")
                medians_[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration, or a negative number when the benchmark did not run.
    double Time(const std::string& name) const {
        if (auto it = rounds_.find(name); it != rounds_.end() && !it->second.empty()) {
            std::vector<double> v = it->second;
            std::sort(v.begin(), v.end());
            const size_t n = v.size();
            return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        }
        if (auto it = medians_.find(name); it != medians_.end()) return it->second;
        return -1;
    }

private:
    std::map<std::string, std::vector<double>> rounds_;
    std::map<std::string, double> medians_;
};

inline int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const auto& g : goals) {
        const double ours = reporter.Time(g.ours), base = reporter.Time(g.base);
        if (ours < 0 || base <= 0) continue;
        const double ratio = ours / base;
        std::printf("goal | %s | %.2f | %.2f | %s\n", g.what.c_str(), ratio, g.limit,
                    ratio <= g.limit ? "met" : "MISSED");
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchbase
