#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace benchsupport {

namespace {

void (*s_tidy)() = nullptr;

// Shows what the flags chose and keeps the names of the runs that failed.
class KeepingErrors : public benchmark::BenchmarkReporter {
public:
    // `shown` is the library's, kept for the program's life.
    explicit KeepingErrors(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    const std::vector<std::string>& failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter* shown_;
    std::vector<std::string> failed_;
};

}  // namespace

void whenFinished(void (*tidy)()) { s_tidy = tidy; }

}  // namespace benchsupport

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::KeepingErrors reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (benchsupport::s_tidy) benchsupport::s_tidy();
    for (const std::string& failure : reporter.failed())
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    return reporter.failed().empty() ? 0 : 1;
}
