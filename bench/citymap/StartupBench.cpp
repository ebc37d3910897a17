// SPDX-License-Identifier: MIT
// Start-up to the first map frame on the large edition, along the path the main window takes
// (LoadCityMap): the side files, the map file, the map pass, the marker icons, then the first
// full redraw of a 1920 × 1080 view. Times are CPU times of the one thread; each step is also
// timed alone so that its share shows (goal: the whole path ≤ 500 ms of CPU).
//   kalvor_startup_bench [benchmark options]
// The edition is generated once into $TMPDIR/kalvor-bench-large (or KALVOR_LARGE_EDITION).
#include "RatioReporter.h"
#include "app/EditionInfo.h"
#include "citymap/CityMap.h"
#include "citymap/CityMapSetup.h"
#include "directory/LargeEdition.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/MapPass.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/OrxIcon.h"
#include "platform/FileLookup.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace kalvor;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

std::map<std::string, double> gTimes; // name → CPU time in ms
citymap::TCityMapSources gSources;

std::filesystem::path mapFile() {
    return resolveNoCase(gSources.database, "Data.kdb");
}

// A fresh window-sized view, drawing suspended until the first frame (as the window's map
// control is before it shows).
std::unique_ptr<render::TMapView> newView() {
    auto view = std::make_unique<render::TMapView>();
    view->Renderer().SuspendDrawing();
    view->Resize(kWidth, kHeight);
    return view;
}

void firstFrame(render::TMapView& view) {
    view.ShowWholeMap();
    view.Renderer().ResumeDrawing(); // the full redraw
}

void BM_WholePath(benchmark::State& state) {
    for (auto _ : state) {
        auto view = newView();
        auto map = std::make_unique<citymap::TtrCityMap>(*view);
        auto gazetteer = std::make_unique<gazetteer::TGazetteer>();
        const auto loaded = citymap::LoadCityMap(*map, *gazetteer, gSources, {});
        if (!loaded.mapLoaded) state.SkipWithError("the map did not load");
        firstFrame(*view);
        state.PauseTiming(); // tearing down is not part of starting
        map.reset();
        view.reset();
        gazetteer.reset();
        state.ResumeTiming();
    }
}

void BM_SideFiles(benchmark::State& state) {
    for (auto _ : state) {
        gazetteer::TGazetteer gazetteer;
        gazetteer.load(gazetteer::gazetteerPaths(
            gSources.database, [](const auto& f, auto n) { return resolveNoCase(f, n); }));
        benchmark::DoNotOptimize(&gazetteer);
    }
}

void BM_MapFile(benchmark::State& state) {
    for (auto _ : state) {
        auto view = newView();
        if (!view->LoadFile(mapFile(), gSources.scrambleKey)) state.SkipWithError("no map");
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void BM_MapPass(benchmark::State& state) {
    gazetteer::TGazetteer gazetteer;
    gazetteer.load(gazetteer::gazetteerPaths(
        gSources.database, [](const auto& f, auto n) { return resolveNoCase(f, n); }));
    auto view = newView();
    view->LoadFile(mapFile(), gSources.scrambleKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(gazetteer::applyMapPass(gazetteer, view->Map().Objects));
}

void BM_MarkerIcons(benchmark::State& state) {
    for (auto _ : state) {
        render::TOrxIcon icons;
        if (!icons.AddLibraryFromFile(resolveNoCase(gSources.programData, "Markers.kimg")))
            state.SkipWithError("no marker icons");
        benchmark::DoNotOptimize(&icons);
    }
}

// The city map's own set-up on a loaded map: its look, lights and markers.
void BM_CityMap(benchmark::State& state) {
    auto view = newView();
    view->LoadFile(mapFile(), gSources.scrambleKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<citymap::TtrCityMap>(*view));
}

// A fresh view's first frame: its fonts and texts are laid out for the first time.
void BM_FirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto view = newView();
        citymap::ApplyMainWindowOptions(view->Options());
        view->LoadFile(mapFile(), gSources.scrambleKey);
        state.ResumeTiming();
        firstFrame(*view);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path dataSet = bench::largeCityKmap().parent_path();
    gSources = {dataSet / "Database", dataSet.parent_path() / "Data", editionInfo().mapScrambleKey};

    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> steps[] = {
        {"Startup/whole", BM_WholePath},          {"Startup/side files", BM_SideFiles},
        {"Startup/map file", BM_MapFile},         {"Startup/map pass", BM_MapPass},
        {"Startup/marker icons", BM_MarkerIcons}, {"Startup/city map", BM_CityMap},
        {"Startup/first frame", BM_FirstFrame}};
    for (const auto& [name, fn] : steps)
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(3);

    bench::RatioReporter reporter(gTimes);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time = [](const std::string& step) { return gTimes["Startup/" + step + "/iterations:3"]; };
    const double whole = time("whole");
    std::printf("\nStart-up to the first frame: %.0f ms of CPU (goal <= 500)\n", whole);
    double timedAlone = 0;
    for (const char* step :
         {"side files", "map file", "map pass", "marker icons", "city map", "first frame"}) {
        const double t = time(step);
        timedAlone += t;
        std::printf("  %-12s %7.1f ms  %5.1f %%\n", step, t, whole > 0 ? 100 * t / whole : 0.0);
    }
    std::printf("  %-12s %7.1f ms  %5.1f %%  (the whole path less its steps timed alone)\n",
                "other", whole - timedAlone, whole > 0 ? 100 * (whole - timedAlone) / whole : 0.0);
    return 0;
}
