// SPDX-License-Identifier: MIT
// The city map's edits measured beside the work they must not exceed, in one run:
//   - placing 1,000 rubric markers (looked up by address, as the rubric search does) and
//     clearing them again, beside one rebuild of the spatial index (goal: ratio ≤ 1);
//   - a 45° TurnMap (every object turned, index rebuilt, one full redraw) beside an index
//     rebuild plus a full redraw (reported).
// Drawing is suspended while markers come and go (the search redraws once at the end in
// either case). 1920 × 1080 view at street scale.
//   kalvor_citymap_bench [--preset large|demo] [benchmark options]
#include "City.h"
#include "PresetArg.h"
#include "RatioReporter.h"
#include "city/MapObjects.h"
#include "citymap/CityMap.h"
#include "citymap/CityMapSetup.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace kalvor;

namespace {

struct Address {
    std::string street, house;
};

std::map<std::string, double> gTimes; // name → CPU time in ms

} // namespace

int main(int argc, char** argv) {
    const std::string preset = bench::takePreset(argc, argv, "large");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const edition::City city = edition::buildCity(
        preset == "demo" ? edition::Preset::Demo : edition::Preset::Large, 20261214);
    render::TMapView view;
    citymap::ApplyMainWindowOptions(view.Options());
    view.Renderer().SuspendDrawing();
    edition::fillMapData(city, view.Map());
    view.MapReplaced();
    view.Resize(1920, 1080);
    view.ShowWholeMap();
    view.View().SetScale(100);
    view.Renderer().ResumeDrawing();
    view.OptionsChanged();
    citymap::TtrCityMap cityMap(view);

    // 1,000 addresses of buildings spread over the city.
    std::vector<Address> addresses;
    const auto& objects = view.Map().Objects;
    std::vector<int> buildings;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i].Class == 1 && objects[i].address() && !objects[i].address()->House.empty())
            buildings.push_back(static_cast<int>(i));
    for (int k = 0; k < 1000 && !buildings.empty(); ++k) {
        const auto a = view.Map().ObjectAddress(
            objects[static_cast<std::size_t>(buildings[buildings.size() * k / 1000])]);
        addresses.push_back({a.Street, a.House});
    }
    std::printf("%s: %zu objects, %zu markers\n", preset.c_str(), objects.size(), addresses.size());

    benchmark::RegisterBenchmark("IndexRebuild", [&](benchmark::State& state) {
        for (auto _ : state)
            view.Index().Rebuild();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Markers1000PlaceAndClear", [&](benchmark::State& state) {
        citymap::TtrLightManager& markers = cityMap.RubricMarkerLights();
        view.Renderer().SuspendDrawing();
        for (auto _ : state) {
            markers.BeginUpdate();
            for (std::size_t n = 0; n < addresses.size(); ++n)
                markers.AddAddressLight(addresses[n].street, addresses[n].house, "RMARKER",
                                        "DEFAULT", "Marker" + std::to_string(n), 31, 1, -1);
            markers.EndUpdate();
            if (markers.Count() != static_cast<int>(addresses.size()))
                state.SkipWithError("a marker found no building");
            markers.Clear();
        }
        view.Renderer().ResumeDrawing();
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IndexRebuildAndRedraw", [&](benchmark::State& state) {
        for (auto _ : state) {
            view.Index().Rebuild();
            view.Renderer().MarkDirty();
            view.Renderer().FullRedraw();
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TurnMap45", [&](benchmark::State& state) {
        int n = 0;
        for (auto _ : state)
            cityMap.TurnMap((n++ % 2) ? -45 : 45);
    })->Unit(benchmark::kMillisecond);

    kalvor::bench::RatioReporter reporter(gTimes);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [](const char* a, const char* b, const char* goal) {
        if (!gTimes.count(a) || !gTimes.count(b)) return;
        std::printf("%-26s / %-22s = %5.2f  %s\n", a, b, gTimes[a] / gTimes[b], goal);
    };
    ratio("Markers1000PlaceAndClear", "IndexRebuild", "(goal <= 1)");
    ratio("TurnMap45", "IndexRebuildAndRedraw", "(reported)");
    benchmark::Shutdown();
    return 0;
}
