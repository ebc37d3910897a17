// SPDX-License-Identifier: MIT
// The crossings of the street with the most segments, searched exhaustively (every piece of
// the street against every piece of every other street) beside the same search behind a
// pre-filter on the objects' quads, in one run; the two lists must be equal. Prints both times
// and the ratio (goal: filtered ≤ 0.1 × exhaustive; the search runs under the wait cursor).
//   kalvor_crossings_bench [--preset large|demo] [benchmark options]
#include "City.h"
#include "PresetArg.h"
#include "RatioReporter.h"
#include "city/MapObjects.h"
#include "gazetteer/Crossings.h"
#include "gazetteer/SideFileWriter.h"
#include "platform/Cp1251.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

using namespace kalvor;

int main(int argc, char** argv) {
    const std::string preset = bench::takePreset(argc, argv, "large");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text boxes are measured with fonts
    benchmark::Initialize(&argc, argv);

    const edition::City city = edition::buildCity(
        preset == "demo" ? edition::Preset::Demo : edition::Preset::Large, 20261214);
    map::TMapData data;
    edition::fillMapData(city, data);

    // Segments.kdb of the city, read back by the program's reader.
    std::vector<gazetteer::NamedIndices> segments;
    std::size_t most = 0;
    std::string street;
    for (const edition::Street& s : city.streets) {
        gazetteer::NamedIndices record{s.name, {}};
        for (const edition::StreetSegment& seg : s.segments)
            record.indices.push_back(seg.object);
        if (record.indices.size() > most) most = record.indices.size(), street = s.name;
        segments.push_back(std::move(record));
    }
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kalvor-crossings-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    if (!gazetteer::writeIntListFile(folder / "Segments.kdb", segments)) return 1;
    gazetteer::TGazetteer g;
    g.load(gazetteer::gazetteerPaths(folder));
    std::filesystem::remove_all(folder);

    // The crossroads window gathers the quads once when it opens; each street chosen then
    // searches behind them.
    const gazetteer::TCrossingFilter filter(g, data.Objects);
    const auto exhaustive =
        gazetteer::crossingsOf(g, data.Objects, street, gazetteer::CrossingScan::Exhaustive);
    const auto filtered =
        gazetteer::crossingsOf(g, data.Objects, street, gazetteer::CrossingScan::QuadFilter);
    // Every street gives the same list both ways.
    for (const std::string& key : g.segments().keys())
        if (gazetteer::crossingsOf(g, data.Objects, key, gazetteer::CrossingScan::Exhaustive) !=
            gazetteer::crossingsOf(g, data.Objects, key, filter)) {
            std::printf("the lists of %s differ\n", cp1251::toUtf8(key).c_str());
            return 1;
        }
    std::printf(
        "%s: %zu objects, %d streets; \"%s\" has %zu segments and %zu crossings; lists %s\n",
        preset.c_str(), data.Objects.size(), g.segments().count(), cp1251::toUtf8(street).c_str(),
        most, exhaustive.size(), exhaustive == filtered ? "equal" : "DIFFER");
    if (exhaustive != filtered) return 1;

    benchmark::RegisterBenchmark("CrossingsExhaustive", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(gazetteer::crossingsOf(g, data.Objects, street,
                                                            gazetteer::CrossingScan::Exhaustive));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CrossingsQuadFilter", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(gazetteer::crossingsOf(g, data.Objects, street, filter));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuadFilterBuild", [&](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(gazetteer::TCrossingFilter(g, data.Objects));
    })->Unit(benchmark::kMillisecond);

    std::map<std::string, double> times;
    kalvor::bench::RatioReporter reporter(times);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (times.count("CrossingsExhaustive") && times.count("CrossingsQuadFilter")) {
        std::printf("CrossingsQuadFilter / CrossingsExhaustive = %.4f  (goal <= 0.1)\n",
                    times["CrossingsQuadFilter"] / times["CrossingsExhaustive"]);
        if (times.count("QuadFilterBuild"))
            std::printf("QuadFilterBuild / CrossingsExhaustive = %.4f  (once per window opening)\n",
                        times["QuadFilterBuild"] / times["CrossingsExhaustive"]);
    }
    benchmark::Shutdown();
    return 0;
}
