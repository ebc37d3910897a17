// SPDX-License-Identifier: MIT
// Loading the large city's map (unscramble + parse + quads) side by side with the floor:
// reading the same file and XOR-ing its bytes. Prints both, their ratio, and the memory the
// loaded map holds against the file's size.
//   kalvor_mapload_bench [--preset large|demo] [benchmark options]
#include "City.h"
#include "city/MapObjects.h"
#include "mapengine/model/MapData.h"
#include "mapengine/model/XorStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>

using namespace kalvor;

namespace {

// One key for writing the file, for loading it and for the floor's XorBytes, so every benchmark
// reads the same scrambled bytes.
constexpr std::uint8_t kKey = 0xA7;
std::filesystem::path gFile;
// Set by writeMapFile before any benchmark runs; the byte counters and the memory ratio divide by
// it.
std::int64_t gFileSize = 0;

void writeMapFile(edition::Preset preset) {
    gFile = std::filesystem::temp_directory_path() / "kalvor-bench-Data.kdb";
    // A fixed seed makes each run build the same city for a given preset, so times stay
    // comparable.
    edition::City city = edition::buildCity(preset, 20261214);
    map::TMapData data;
    edition::fillMapData(city, data);
    auto out = map::TtrXorStream::Open(gFile, map::TOpenMode::Create, kKey);
    if (!out || !data.SaveToStream(*out) || !out->Flush()) {
        std::fprintf(stderr, "cannot write %s\n", gFile.c_str());
        std::exit(1);
    }
    // Read after Flush, so it counts every byte written.
    gFileSize = out->Size();
}

// The floor: the file read in 256 KiB chunks and unscrambled, with no parsing.
void BM_Floor_ReadAndXor(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(256 * 1024);
    for (auto _ : state) {
        std::FILE* f = std::fopen(gFile.c_str(), "rb");
        std::size_t n;
        std::uint64_t sum = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) {
            map::XorBytes(buffer.data(), static_cast<std::int64_t>(n), kKey);
            // The first byte of each chunk is summed and kept through DoNotOptimize so the XOR
            // work cannot be dropped.
            sum += buffer[0];
        }
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    // Iterations × file size yields the bytes-per-second column; with a 10 MB file and 50
    // iterations, 500 MB.
    state.SetBytesProcessed(state.iterations() * gFileSize);
}

void BM_LoadMap(benchmark::State& state) {
    for (auto _ : state) {
        auto in = map::TtrXorStream::Open(gFile, map::TOpenMode::Read, kKey);
        auto data = std::make_unique<map::TMapData>();
        auto report = data->LoadFromStream(*in, false, 0);
        // SkipWithError marks the run as failed, but the map is still freed below.
        if (!report.Clean()) state.SkipWithError("the map did not load cleanly");
        benchmark::DoNotOptimize(data->Objects.data());
        // Freeing stays outside the timed part, so the time covers opening, unscrambling and
        // parsing only.
        state.PauseTiming(); // freeing the map is not part of loading it
        data.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * gFileSize);
}

// The parse alone: the unscrambled file already in memory.
void BM_ParseFromMemory(benchmark::State& state) {
    // The file is read and unscrambled once, outside the loop; each iteration rewinds the same
    // memory stream to 0 and parses it again.
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(gFileSize));
    auto file = map::TtrXorStream::Open(gFile, map::TOpenMode::Read, kKey);
    file->Read(plain.data(), gFileSize);
    map::TMemoryStream in(std::move(plain));
    for (auto _ : state) {
        in.Seek(0);
        auto data = std::make_unique<map::TMapData>();
        data->LoadFromStream(in, false, 0);
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseFromMemory)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Floor_ReadAndXor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Keeps the mean real time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Times are stored before the console prints; the key is the name up to its first '/', so any
    // suffix added to a name is dropped and "BM_LoadMap/min_time:1.000" becomes "BM_LoadMap".
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                std::string name = r.benchmark_name();
                msPerRun[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
                cpuPerRun[name.substr(0, name.find('/'))] = r.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> msPerRun, cpuPerRun;
};

// malloc_trim first returns free memory, then uordblks (bytes allocated in the arenas) plus hblkhd
// (bytes in mmapped blocks) give the heap in use.
std::size_t heapInUse() {
    malloc_trim(0);
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

} // namespace

int main(int argc, char** argv) {
    edition::Preset preset = edition::Preset::Large;
    // Demo is chosen only when "--preset" is followed by "demo"; any other value keeps Large.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--preset") == 0 && std::strcmp(argv[i + 1], "demo") == 0)
            preset = edition::Preset::Demo;
    std::vector<char*> args;
    // Every "--preset" is dropped together with the word after it, since the benchmark library
    // refuses flags it does not know.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--preset") == 0) {
            ++i;
            continue;
        }
        args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    // The file must exist before any benchmark runs.
    writeMapFile(preset);
    std::printf("map file: %s, %lld bytes\n", gFile.c_str(), static_cast<long long>(gFileSize));

    benchmark::Initialize(&n, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A benchmark filtered out of the run reads as 0 here through operator[], and the > 0 check
    // then skips its ratio.
    double floor = reporter.msPerRun["BM_Floor_ReadAndXor"], load = reporter.msPerRun["BM_LoadMap"];
    if (floor > 0 && load > 0)
        std::printf("\nload / floor = %.2f (load %.2f ms, floor %.2f ms real time; goal <= 3)\n",
                    load / floor, load, floor);
    double floorCpu = reporter.cpuPerRun["BM_Floor_ReadAndXor"],
           loadCpu = reporter.cpuPerRun["BM_LoadMap"];
    if (floorCpu > 0 && loadCpu > 0)
        std::printf("load / floor = %.2f (load %.2f ms, floor %.2f ms CPU time)\n",
                    loadCpu / floorCpu, loadCpu, floorCpu);

    // Memory the loaded map holds: model and dictionaries.
    std::size_t before = heapInUse();
    std::size_t objects = 0;
    {
        // The map stays alive until held is measured; a 50 MB map loaded from a 20 MB file gives a
        // ratio of 2.5.
        auto in = map::TtrXorStream::Open(gFile, map::TOpenMode::Read, kKey);
        auto data = std::make_unique<map::TMapData>();
        data->LoadFromStream(*in, false, 0);
        objects = data->Objects.size();
        std::size_t held = heapInUse() - before;
        std::printf("memory held: %.1f MB for %zu top-level objects; file %.1f MB; ratio %.2f "
                    "(goal <= 2.5)\n",
                    held / 1048576.0, objects, gFileSize / 1048576.0,
                    static_cast<double>(held) / gFileSize);
    }
    std::filesystem::remove(gFile);
    benchmark::Shutdown();
    return 0;
}
