// SPDX-License-Identifier: MIT
// Side by side in one run: each iteration executes the same statement text through
// TDataBase::runQuery (prepare, step, copy every row, cursor on the first row) and through
// the raw sqlite3 C API (prepare, step, read every column, finalise) on a second connection
// with the same CP1251 "like". Counters per execution: ours_ms and raw_ms (wall time) with
// their ratio, and ours_cpu_ms and raw_cpu_ms (thread CPU time) with cpu_ratio.
//
// The directory is the large edition's City.kmap: KALVOR_LARGE_EDITION=<program folder>, or
// generated once into $TMPDIR/kalvor-bench-large by make-edition --preset large.
#include "LargeEdition.h"
#include "directory/CombinedSearch.h"
#include "directory/Cp1251Like.h"
#include "directory/DataBase.h"
#include "directory/SearchStatements.h"
#include "platform/Cp1251.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

using namespace kalvor::directory;

namespace {

struct Fixture {
    TDataBase db;
    sqlite3* raw = nullptr;
    Fixture() {
        auto city = kalvor::bench::largeCityKmap();
        auto s = db.open(city, {});
        if (!s) {
            std::fprintf(stderr, "%s\n", s.error().message.c_str());
            std::exit(1);
        }
        if (sqlite3_open_v2(city.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            registerCp1251Like(raw) != SQLITE_OK) {
            std::fprintf(stderr, "cannot open %s\n", city.c_str());
            std::exit(1);
        }
    }
    ~Fixture() { sqlite3_close(raw); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Rows read; every column's value is touched as the list would read it.
std::int64_t runRaw(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        std::abort();
    std::int64_t rows = 0, bytes = 0;
    int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(st, c) & 1;
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += sqlite3_column_bytes(st, c);
                break;
            case SQLITE_BLOB:
                benchmark::DoNotOptimize(sqlite3_column_blob(st, c));
                bytes += sqlite3_column_bytes(st, c);
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

// CPU time of this thread in milliseconds: steadier than wall time on a shared machine.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sideBySide(benchmark::State& state, const std::string& sql) {
    auto& f = fixture();
    using clock = std::chrono::steady_clock;
    double ours = 0, raw = 0, oursCpu = 0, rawCpu = 0;
    std::int64_t rows = 0, n = 0;
    for (auto _ : state) {
        // Alternate which side runs first, so that neither always finds the pages warm.
        bool oursFirst = (n++ % 2) == 0;
        for (int side = 0; side < 2; ++side) {
            bool runOurs = (side == 0) == oursFirst;
            auto t0 = clock::now();
            double c0 = threadCpuMs();
            if (runOurs) {
                if (!f.db.runQuery(f.db.RQuery, sql)) std::abort();
                rows = f.db.RQuery.recordCount();
            } else {
                benchmark::DoNotOptimize(runRaw(f.raw, sql));
            }
            double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
            (runOurs ? ours : raw) += ms;
            (runOurs ? oursCpu : rawCpu) += threadCpuMs() - c0;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ours_ms"] = ours / static_cast<double>(n);
    state.counters["raw_ms"] = raw / static_cast<double>(n);
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
    state.counters["ours_cpu_ms"] = oursCpu / static_cast<double>(n);
    state.counters["raw_cpu_ms"] = rawCpu / static_cast<double>(n);
    state.counters["cpu_ratio"] = rawCpu > 0 ? oursCpu / rawCpu : 0;
}

std::string cp(const char* utf8) {
    return kalvor::cp1251::fromUtf8(utf8);
}

void BM_NameContains(benchmark::State& s) {
    sideBySide(s, sql::nameSearch(MatchMode::Contains, cp("Луна")));
}
void BM_Phone(benchmark::State& s) {
    sideBySide(s, sql::phoneSearch(MatchMode::Contains, "2233"));
}
void BM_Rubric(benchmark::State& s) {
    sideBySide(s, sql::rubricSearch(MatchMode::Exact, cp("Аптеки")));
}
void BM_CombinedThree(benchmark::State& s) {
    SearchCriteria k;
    k.name = cp("Кафе");
    k.rubric = cp("Кафе");
    k.phone = "22";
    auto plan = planCombinedSearch(k);
    sideBySide(s, sql::combinedSearch(*nestedStatement(plan, k, "")));
}

BENCHMARK(BM_NameContains)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Phone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Rubric)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CombinedThree)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
