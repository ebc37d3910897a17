// SPDX-License-Identifier: MIT
// The universal search on the large edition, side by side in one run. About twenty queries
// are typed one keystroke at a time; every keystroke is searched
//   - by the in-memory index (TUniSearchIndex::search, all its rules);
//   - by a plain LIKE scan over the same normalised text (each word as a word's beginning);
//   - by an FTS5 table with the trigram tokenizer over the same text in UTF-8 (each word of
//     three letters or more as a MATCH, shorter ones as LIKE): the other design considered.
// Counters: p50 and p95 per keystroke for each (ms, wall and thread CPU time) and the ratios
// LIKE/index and FTS5/index of the CPU times; the CPU time to read the data set, build the
// index, write and read the cache, the cache's size, the index's memory and the FTS5
// table's build time and size. For the
// complete queries of words the LIKE scan, with whole-word patterns, must find the same
// things as the index's exact hits; the program stops with an error when it does not.
//
// The edition is the large one: KALVOR_LARGE_EDITION=<program folder>, or generated once into
// $TMPDIR/kalvor-bench-large by make-edition --preset large.
#include "app/EditionInfo.h"
#include "directory/Cp1251Like.h"
#include "platform/Cp1251.h"
#include "unisearch/IndexCache.h"
#include "unisearch/Normalise.h"
#include "unisearch/PrepareIndex.h"
#include "unisearch/QueryText.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace kalvor::unisearch;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CPU time of this thread in milliseconds: steadier than wall time on a shared machine.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Wall and CPU time of one piece of work.
struct Timed {
    std::vector<double> wall, cpu;
    template <class Work> void run(Work&& work) {
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        work();
        cpu.push_back(cpuMs() - c0);
        wall.push_back(msSince(t0));
    }
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

fs::path largeProgramFolder() {
    if (const char* given = std::getenv("KALVOR_LARGE_EDITION"); given && *given) return given;
    const fs::path program = fs::temp_directory_path() / "kalvor-bench-large";
    const auto dataSet = program / std::string(kalvor::editionInfo().dataSetFolderName);
    if (fs::exists(dataSet / "City.kmap") && fs::exists(dataSet / "Database" / "Houses.kdb"))
        return program;
    const std::string tool = std::string(KALVOR_BUILD_DIR) + "/bin/make-edition";
    std::fprintf(stderr, "generating the large edition into %s ...\n", program.c_str());
    if (pid_t pid = fork(); pid == 0) {
        execl(tool.c_str(), tool.c_str(), "--preset", "large", "--out", program.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    } else {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("make-edition failed");
    }
    return program;
}

// The queries, in UTF-8: names, rubrics, streets with houses, other layout, slips, phones.
const char* const kQueries[] = {
    "аптека",       "кафе",      "стоматология", "ktybyf 12",      "ленина 12", "ленена",
    "лениан",       "гагарина",  "королева",     "молодежная 5",   "22-33-44",  "+7 8442 223-344",
    "ооо заря",     "вега плюс", "мупф",         "парикмахерская", "школа 12",  "vega",
    "сириус центр", "зелёная",
};

// Every keystroke of a query: its prefixes, one CP1251 byte longer each time.
std::vector<std::string> keystrokes(const std::string& query) {
    std::vector<std::string> out;
    for (std::size_t n = 1; n <= query.size(); ++n)
        out.push_back(query.substr(0, n));
    return out;
}

struct Percentiles {
    double p50 = 0, p95 = 0;
};
Percentiles percentiles(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {};
    auto at = [&](double q) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
    };
    return {at(0.5), at(0.95)};
}

class Sql {
public:
    Sql() {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) fail("sqlite3_open");
    }
    ~Sql() { sqlite3_close(db_); }
    // The directory's CP1251 "like": SQLite's own decodes CP1251 bytes as UTF-8.
    void useCp1251Like() {
        if (kalvor::directory::registerCp1251Like(db_) != SQLITE_OK) fail("registerCp1251Like");
    }
    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            fail(std::string("sqlite: ") + (message ? message : "?"));
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            fail(std::string("sqlite: ") + sqlite3_errmsg(db_));
        return st;
    }
    // The rows' first column, as document numbers.
    std::vector<std::int64_t> rows(const std::string& sql, const std::vector<std::string>& binds) {
        sqlite3_stmt* st = prepare(sql);
        for (std::size_t i = 0; i < binds.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i + 1), binds[i].data(),
                              static_cast<int>(binds[i].size()), SQLITE_TRANSIENT);
        std::vector<std::int64_t> out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    std::int64_t bytes() {
        auto pages = rows("PRAGMA page_count", {});
        auto size = rows("PRAGMA page_size", {});
        return pages.empty() || size.empty() ? 0 : pages[0] * size[0];
    }

private:
    sqlite3* db_ = nullptr;
};

// The words of a keystroke's query as the scans see them (the typed reading only).
std::vector<std::string> typedWords(const std::string& query) {
    std::vector<std::string> out;
    for (const auto& t : parseQuery(query))
        out.insert(out.end(), t.typed.begin(), t.typed.end());
    return out;
}

// " words " LIKE "% w%" for every word (or "% w %" for whole words), with bound values.
std::string likeScan(const std::vector<std::string>& words, bool whole,
                     std::vector<std::string>& binds) {
    std::string sql = "SELECT doc FROM docs WHERE 1";
    for (const auto& w : words) {
        sql += " AND (' ' || words || ' ') LIKE ?";
        binds.push_back("% " + w + (whole ? " %" : "%"));
    }
    return sql;
}

std::string ftsScan(const std::vector<std::string>& words, std::vector<std::string>& binds) {
    std::string match, like;
    for (const auto& w : words) {
        const std::string u = kalvor::cp1251::toUtf8(w);
        if (w.size() >= 3) {
            match += (match.empty() ? "" : " AND ") + ("\"" + u + "\"");
        } else {
            like += " AND words LIKE ?";
            binds.push_back("%" + u + "%");
        }
    }
    if (match.empty()) return "SELECT rowid FROM fts WHERE 1" + like;
    binds.insert(binds.begin(), match);
    return "SELECT rowid FROM fts WHERE fts MATCH ?" + like;
}

struct World {
    std::unique_ptr<TUniSearchIndex> index;
    double readMs = 0, indexMs = 0, saveMs = 0, loadMs = 0, ftsMs = 0; // CPU time
    double readWallMs = 0;
    std::uintmax_t cacheBytes = 0;
    std::int64_t ftsBytes = 0;
    Sql plain, fts;

    World() {
        const auto program = largeProgramFolder();
        const auto dataSet = program / std::string(kalvor::editionInfo().dataSetFolderName);
        const auto sources = indexSources(dataSet, dataSet / "Database");
        auto t0 = Clock::now();
        double c0 = cpuMs();
        auto documents = buildDocuments(sources);
        if (!documents) fail(documents.error().message);
        readMs = cpuMs() - c0;
        readWallMs = msSince(t0);
        const auto cache = fs::temp_directory_path() / "kalvor-bench-unisearch.cache";
        c0 = cpuMs();
        if (auto s = saveCache(cache, "bench", *documents); !s) fail(s.error().message);
        saveMs = cpuMs() - c0;
        cacheBytes = fs::file_size(cache);
        c0 = cpuMs();
        auto loaded = loadCache(cache, "bench");
        if (!loaded) fail(loaded.error().message);
        loadMs = cpuMs() - c0;
        fs::remove(cache);

        const auto& set = *documents;
        plain.useCp1251Like();
        plain.exec("CREATE TABLE docs (doc INTEGER PRIMARY KEY, words TEXT)");
        fts.exec("CREATE VIRTUAL TABLE fts USING fts5(words, tokenize='trigram')");
        fts.exec("BEGIN");
        plain.exec("BEGIN");
        sqlite3_stmt* p = plain.prepare("INSERT INTO docs VALUES (?, ?)");
        sqlite3_stmt* f = fts.prepare("INSERT INTO fts (rowid, words) VALUES (?, ?)");
        double ftsInsert = 0;
        for (std::size_t d = 0; d < set.documents.size(); ++d) {
            const auto words = set.strings.at(set.documents[d].words);
            sqlite3_bind_int64(p, 1, static_cast<sqlite3_int64>(d));
            sqlite3_bind_text(p, 2, words.data(), static_cast<int>(words.size()), SQLITE_STATIC);
            sqlite3_step(p);
            sqlite3_reset(p);
            const double c1 = cpuMs();
            const std::string u = kalvor::cp1251::toUtf8(words);
            sqlite3_bind_int64(f, 1, static_cast<sqlite3_int64>(d));
            sqlite3_bind_text(f, 2, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
            sqlite3_step(f);
            sqlite3_reset(f);
            ftsInsert += cpuMs() - c1;
        }
        sqlite3_finalize(p);
        sqlite3_finalize(f);
        plain.exec("COMMIT");
        c0 = cpuMs();
        fts.exec("COMMIT");
        ftsMs = ftsInsert + cpuMs() - c0;
        ftsBytes = fts.bytes();

        c0 = cpuMs();
        index = std::make_unique<TUniSearchIndex>(std::move(*documents));
        indexMs = cpuMs() - c0;
    }
};

World& world() {
    static World w;
    return w;
}

// The things the index finds exactly for a complete query, counted against those in which
// the LIKE scan finds every word whole (organisations and rubrics once each, as the index
// counts them).
void checkSameExactHits(World& w, const std::string& query) {
    const auto words = typedWords(query);
    if (words.empty() || isPhoneQuery(query)) return;
    std::vector<std::string> binds;
    const auto& set = w.index->documents();
    std::set<std::pair<int, std::int64_t>> fromLike;
    for (auto d : w.plain.rows(likeScan(words, true, binds), binds)) {
        const auto& doc = set.documents[static_cast<std::size_t>(d)];
        const bool byId = doc.kind == Kind::Organisation || doc.kind == Kind::Rubric;
        fromLike.emplace(static_cast<int>(doc.kind), byId ? doc.id : d);
    }
    std::size_t exact = 0;
    for (const auto& g : w.index->search(query, 1 << 30).groups)
        for (const auto& h : g.hits)
            exact += h.match == Match::Exact;
    if (exact != fromLike.size())
        fail("exact hits differ for \"" + kalvor::cp1251::toUtf8(query) + "\": index " +
             std::to_string(exact) + ", LIKE " + std::to_string(fromLike.size()));
}

void BM_Keystrokes(benchmark::State& state) {
    auto& w = world();
    Timed ours, like, fts;
    std::size_t keys = 0;
    for (auto _ : state) {
        for (const char* q : kQueries) {
            const std::string query = kalvor::cp1251::fromUtf8(q);
            checkSameExactHits(w, query);
            for (const auto& k : keystrokes(query)) {
                ++keys;
                ours.run([&] { benchmark::DoNotOptimize(w.index->search(k, 10)); });
                const auto words = typedWords(k);
                if (words.empty()) continue;
                std::vector<std::string> binds, ftsBinds;
                const auto likeSql = likeScan(words, false, binds);
                like.run([&] { benchmark::DoNotOptimize(w.plain.rows(likeSql, binds)); });
                const auto ftsSql = ftsScan(words, ftsBinds);
                fts.run([&] { benchmark::DoNotOptimize(w.fts.rows(ftsSql, ftsBinds)); });
            }
        }
    }
    state.counters["keystrokes"] = static_cast<double>(keys);
    const auto report = [&](const char* name, const Timed& t) {
        const auto wall = percentiles(t.wall), cpu = percentiles(t.cpu);
        const std::string n(name);
        state.counters[n + "_p50_ms"] = wall.p50;
        state.counters[n + "_p95_ms"] = wall.p95;
        state.counters[n + "_cpu_p50_ms"] = cpu.p50;
        state.counters[n + "_cpu_p95_ms"] = cpu.p95;
        return cpu;
    };
    const auto o = report("index", ours), l = report("like", like), f = report("fts5", fts);
    state.counters["like_to_index_cpu_p50"] = o.p50 > 0 ? l.p50 / o.p50 : 0;
    state.counters["like_to_index_cpu_p95"] = o.p95 > 0 ? l.p95 / o.p95 : 0;
    state.counters["fts5_to_index_cpu_p50"] = o.p50 > 0 ? f.p50 / o.p50 : 0;
    state.counters["fts5_to_index_cpu_p95"] = o.p95 > 0 ? f.p95 / o.p95 : 0;
}

void BM_Build(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.index.get());
    state.counters["documents"] = static_cast<double>(w.index->documents().documents.size());
    state.counters["words"] = static_cast<double>(w.index->vocabularySize());
    state.counters["read_cpu_ms"] = w.readMs;
    state.counters["read_wall_ms"] = w.readWallMs;
    state.counters["index_cpu_ms"] = w.indexMs;
    state.counters["cache_write_cpu_ms"] = w.saveMs;
    state.counters["cache_read_cpu_ms"] = w.loadMs;
    state.counters["cache_MB"] = static_cast<double>(w.cacheBytes) / 1e6;
    state.counters["memory_MB"] = static_cast<double>(w.index->memoryBytes()) / 1e6;
    state.counters["fts5_build_cpu_ms"] = w.ftsMs;
    state.counters["fts5_MB"] = static_cast<double>(w.ftsBytes) / 1e6;
}

BENCHMARK(BM_Build)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystrokes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
