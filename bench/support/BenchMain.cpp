/*
 * Runs the benchmarks the flags select through a reporter that forwards everything to the
 * library's own display and, on the way, notes failures and times. whenFinished and showGrowth
 * leave their requests in file-level variables, which main and the reporter read after the runs.
 * Main then prints the growth ratios, calls the tidy function and lets the noted failures decide
 * the exit status.
 */
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

namespace {

// Constant initial values, so a request made by another file's static initialiser is not
// overwritten before main starts.
void (*s_tidy)() = nullptr;
long s_growthSmall = 0;
long s_growthLarge = 0;

// The times of one benchmark at one argument: its runs' and, when repeated, their median.
struct Times {
    double sum = 0.0;
    int runs = 0;
    double median = -1.0;

    // Negative means "none": a reported median wins, else the mean of the runs (10, 12 and 17 give
    // 13), else -1.
    double typical() const { return median >= 0.0 ? median : runs > 0 ? sum / runs : -1.0; }
};

// Shows what the flags chose and keeps the names of the runs that failed.
class KeepingErrors : public benchmark::BenchmarkReporter {
public:
    // `shown` is the library's, kept for the program's life.
    explicit KeepingErrors(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run leaves no time behind, so it cannot distort a growth ratio.
            if (run.error_occurred) {
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            keepTime(run);
        }
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    const std::vector<std::string>& failed() const { return failed_; }

    // "name: large/small = ratio" for every name measured at both arguments.
    void printGrowth() const {
        if (s_growthSmall <= 0) return;
        const std::string small = std::to_string(s_growthSmall);
        const std::string large = std::to_string(s_growthLarge);
        for (const auto& [key, times] : times_) {
            if (key.second != large) continue;
            const auto base = times_.find({key.first, small});
            // Without a positive time at the small argument there is nothing to divide by, and the
            // name is left out.
            if (base == times_.end() || base->second.typical() <= 0.0) continue;
            std::printf("growth %s: %s/%s = %.2f\n", key.first.c_str(), large.c_str(), small.c_str(),
                        times.typical() / base->second.typical());
        }
    }

private:
    // Both arguments of a benchmark share its time unit.
    void keepTime(const Run& run) {
        if (s_growthSmall <= 0) return;
        Times& times = times_[{run.run_name.function_name, run.run_name.args}];
        // Repeated runs arrive singly and again as aggregates; of those the median alone is kept.
        if (run.run_type == Run::RT_Iteration) {
            times.sum += run.GetAdjustedRealTime();
            ++times.runs;
        } else if (run.aggregate_name == "median") {
            times.median = run.GetAdjustedRealTime();
        }
    }

    benchmark::BenchmarkReporter* shown_;
    std::vector<std::string> failed_;
    std::map<std::pair<std::string, std::string>, Times> times_;
};

}  // namespace

void whenFinished(void (*tidy)()) { s_tidy = tidy; }

void showGrowth(long small, long large) {
    s_growthSmall = small;
    s_growthLarge = large;
}

}  // namespace benchsupport

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Built after Initialize, because the library picks this reporter from the parsed flags.
    benchsupport::KeepingErrors reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printGrowth();
    // Comes before the exit status is worked out, so failed benchmarks are tidied up after too.
    if (benchsupport::s_tidy) benchsupport::s_tidy();
    for (const std::string& failure : reporter.failed())
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    return reporter.failed().empty() ? 0 : 1;
}
