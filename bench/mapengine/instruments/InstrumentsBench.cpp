// SPDX-License-Identifier: MIT
// What a pointer move costs while measuring or while dragging a lens rectangle, beside a full
// redraw of the same view: the demo city at 1920 × 1080 at street scale. A move repaints only
// the overlay pieces that moved: the instruments' work plus composing the repainted rectangles
// (back-buffer pixels and overlays) as the window's paint does; the back buffer is never
// redrawn. And the mini-map's picture of the large city beside a full redraw of the whole
// large city. Times are CPU times; the ratios are printed at the end.
//   kalvor_instruments_bench [benchmark options]
#include "City.h"
#include "RatioReporter.h"
#include "city/MapObjects.h"
#include "citymap/CityMapSetup.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/instruments/MapOverlays.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/PreviewImage.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kalvor;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kStreetScale = 200;

// A map view with the main window's options, its lookup, instruments and overlays.
struct Control {
    explicit Control(const edition::City& city)
        : lookup(view.Map(), view.View(), view.Options(), view.Index()),
          tools(view, lookup, nullptr), overlays(view, lookup, tools) {
        citymap::ApplyMainWindowOptions(view.Options());
        view.Renderer().SuspendDrawing();
        edition::fillMapData(city, view.Map());
        view.MapReplaced();
        view.Resize(kWidth, kHeight);
        view.Renderer().ResumeDrawing();
        view.OptionsChanged();
        tools.RepaintRect = [this](const QRect& r) { repaint += r; };
    }
    void show(double scale) {
        view.Renderer().SuspendDrawing();
        view.ShowWholeMap();
        if (scale > 0) view.View().SetScale(scale);
        view.Renderer().ResumeDrawing();
    }
    // What the window's paint does: the requested rectangles gather into one region.
    void paint() {
        overlays.Compose(window, repaint);
        repaint = QRegion();
    }
    render::TMapView view;
    map::TMapLookup lookup;
    instruments::TMapInstruments tools;
    instruments::TMapOverlays overlays;
    QRegion repaint;
    QImage window;
};

void fullRedraws(benchmark::State& state, Control& c, double scale) {
    c.show(scale);
    for (auto _ : state) {
        c.view.Renderer().MarkDirty();
        c.view.Renderer().FullRedraw();
    }
}

// The pointer swings between two points inside the view (away from the edge zones).
void pointerMoves(benchmark::State& state, Control& c, instruments::TInstrument tool) {
    c.show(kStreetScale);
    c.tools.SetInstrument(tool);
    c.window = c.overlays.WindowImage();
    if (tool == instruments::iMeasure) {
        c.tools.Press({400, 300}, instruments::mbLeft, 0);
        c.tools.Move({900, 350}, 0);
        c.tools.Press({900, 350}, instruments::mbLeft, 0);
    } else {
        c.tools.Press({400, 300}, instruments::mbLeft, 0);
    }
    c.paint();
    int n = 0;
    for (auto _ : state) {
        const int d = (n++ % 2) ? 0 : 7;
        c.tools.Move({1300 + d, 700 + d}, 0);
        c.paint();
    }
    c.tools.Release({1300, 700}, instruments::mbLeft, 0);
    c.tools.SetInstrument(instruments::iPick);
}

std::map<std::string, double> gTimes; // name → CPU time in ms

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const edition::City demoCity = edition::buildCity(edition::Preset::Demo, 20261214);
    Control demo(demoCity);
    const edition::City largeCity = edition::buildCity(edition::Preset::Large, 20261214);
    Control large(largeCity);

    benchmark::RegisterBenchmark("Full/demo/street", [&](benchmark::State& s) {
        fullRedraws(s, demo, kStreetScale);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MeasureMove/demo/street", [&](benchmark::State& s) {
        pointerMoves(s, demo, instruments::iMeasure);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LensMove/demo/street", [&](benchmark::State& s) {
        pointerMoves(s, demo, instruments::iLinza);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Full/large/city", [&](benchmark::State& s) {
        fullRedraws(s, large, 0);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MiniMap/large/280x200", [&](benchmark::State& s) {
        render::TPreviewImage preview;
        for (auto _ : s)
            benchmark::DoNotOptimize(preview.MakeBase(large.view, QSize(280, 200)));
    })->Unit(benchmark::kMillisecond);

    kalvor::bench::RatioReporter reporter(gTimes);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double full = gTimes["Full/demo/street"], city = gTimes["Full/large/city"];
    std::printf("\nCPU times in ms\n%-28s %9s %9s %8s\n", "case", "time", "beside", "ratio");
    auto row = [](const char* name, double t, double ref) {
        std::printf("%-28s %9.3f %9.3f %8.3f\n", name, t, ref, ref > 0 ? t / ref : 0.0);
    };
    row("measure move / full redraw", gTimes["MeasureMove/demo/street"], full);
    row("lens move / full redraw", gTimes["LensMove/demo/street"], full);
    row("mini-map / city redraw", gTimes["MiniMap/large/280x200"], city);
    return 0;
}
