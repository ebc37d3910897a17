// SPDX-License-Identifier: MIT
#pragma once
// The console reporter of the benchmarks that print ratios after their run: it keeps the CPU
// time of each benchmark (in the unit the benchmark reports, milliseconds here) by name.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kalvor::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `times` (not owned) receives benchmark name → CPU time.
    explicit RatioReporter(std::map<std::string, double>& times) : times_(times) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }

private:
    std::map<std::string, double>& times_;
};

} // namespace kalvor::bench
