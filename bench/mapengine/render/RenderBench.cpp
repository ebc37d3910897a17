// SPDX-License-Identifier: MIT
// Map redraw at 1920 × 1080 on the generated demo and large cities, at a city-wide, a
// district and a street scale, in plain mode (AA 0) and full smoothing (AA 2):
//  - the full redraw of the back buffer;
//  - the strip redraw after a 10 % sideways scroll, against that full redraw;
//  - Cairo drawing the very primitives our pipeline chose to draw (same polygons, lines and
//    texts with the same pens, brushes and fonts), against our full redraw.
// The smoothed views are also drawn at a device pixel ratio of 2 (a 200 % display).
// Prints every time and, at the end, a table of the ratios. Times are CPU times of the one
// drawing thread (the machines are shared; wall-clock times drift with the load).
//   kalvor_render_bench [--preset demo|large|both] [benchmark options]
#include "CairoReplay.h"
#include "City.h"
#include "PresetArg.h"
#include "RatioReporter.h"
#include "city/MapObjects.h"
#include "citymap/CityMapSetup.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/RecordingDrawObject.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace kalvor;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct ScaleCase {
    const char* name;
    double scale; // 0: the whole city
};
const ScaleCase kScales[] = {{"city", 0}, {"district", 60}, {"street", 200}};

// A drawing adapter that draws nothing: what the pipeline costs by itself.
class TNullDrawObject final : public render::TDrawObject {
public:
    void Polygon(std::span<const QPoint>) override {}
    void Polyline(std::span<const QPoint>) override {}
    void PolyBezier(std::span<const QPoint>) override {}
    void ClosedBezier(std::span<const QPoint>) override {}
    void Ellipse(int, int, int, int) override {}
    void Text(int, int, bool, std::string_view, int) override {}
    void DrawBitmap(int, int, const QImage&) override {}
    void StretchBitmap(const QRect&, const render::TTransparentBitmap&) override {}
    void DrawParallelogram(QPoint, QPoint, QPoint, const render::TTransparentBitmap&) override {}
    void FillRect(const QRect&) override {}
    void SetClipRect(const QRect&) override {}
    QSize TextExtent(std::string_view text) override {
        return {static_cast<int>(text.size()) * TextHeight / 2, TextHeight};
    }
    QSize CanvasSize() const override { return {kWidth, kHeight}; }
};

// One map per drawing adapter and smoothing mode; every scale is set on it in turn.
struct Views {
    std::unique_ptr<render::TMapView> draw, capture, null;
    std::unique_ptr<render::TMapView> draw2x; // smoothed only: a 200 % display
};

void setUp(render::TMapView& v, const edition::City& city, int aa) {
    map::tOrxMapOptions& o = v.Options();
    citymap::ApplyMainWindowOptions(o);
    render::ApplyAntiAliasing(o, aa);
    o.LockScrollOutMap = false; // the strip benchmark scrolls freely at the city-wide view
    // Profiling switches: leave out one kind of work to see what it costs.
    if (const char* off = std::getenv("KALVOR_BENCH_OFF")) {
        if (std::strstr(off, "numbers")) o.mpNumberDom = false;
        if (std::strstr(off, "3d")) o.View3D = false;
    }
    v.Renderer().SuspendDrawing();
    edition::fillMapData(city, v.Map());
    v.MapReplaced();
    v.Resize(kWidth, kHeight);
    v.Renderer().ResumeDrawing();
    v.OptionsChanged();
}

// Shows the scale case: the whole city, or the given scale about the city's centre.
void showScale(render::TMapView& v, double scale) {
    v.Renderer().SuspendDrawing();
    v.ShowWholeMap();
    if (scale > 0) v.View().SetScale(scale);
    v.Renderer().ResumeDrawing();
}

void fullRedraws(benchmark::State& state, render::TMapView& v, double scale) {
    showScale(v, scale);
    auto& r = v.Renderer();
    for (auto _ : state) {
        r.MarkDirty();
        r.FullRedraw();
    }
}

std::map<std::string, double> gTimes; // name → CPU time in ms

} // namespace

int main(int argc, char** argv) {
    const std::string preset = bench::takePreset(argc, argv, "both");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::vector<std::pair<std::string, edition::Preset>> presets;
    if (preset == "demo" || preset == "both") presets.emplace_back("demo", edition::Preset::Demo);
    if (preset == "large" || preset == "both")
        presets.emplace_back("large", edition::Preset::Large);

    struct Case {
        std::string name;
        Views* views;
        double scale;
    };
    std::vector<std::unique_ptr<Views>> all;
    std::vector<Case> cases;
    for (const auto& [presetName, p] : presets) {
        const edition::City city = edition::buildCity(p, 20261214);
        for (const int aa : {0, 2}) {
            auto v = std::make_unique<Views>();
            v->draw = std::make_unique<render::TMapView>();
            v->capture = std::make_unique<render::TMapView>(
                std::make_unique<render::TRecordingDrawObject>());
            v->null = std::make_unique<render::TMapView>(std::make_unique<TNullDrawObject>());
            for (auto* view : {v->draw.get(), v->capture.get(), v->null.get()})
                setUp(*view, city, aa);
            if (aa == 2) {
                v->draw2x = std::make_unique<render::TMapView>();
                v->draw2x->Renderer().SetDevicePixelRatio(2);
                setUp(*v->draw2x, city, aa);
            }
            static_cast<render::TRecordingDrawObject&>(v->capture->Renderer().Adapter()).Size =
                QSize(kWidth, kHeight);
            for (const ScaleCase& sc : kScales)
                cases.push_back(
                    {presetName + "/" + sc.name + "/aa" + std::to_string(aa), v.get(), sc.scale});
            all.push_back(std::move(v));
        }
    }

    // The strip: the view moves down by a tenth of its height (alternately up and down).
    constexpr int kShift = kHeight / 10;
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(("Full/" + c.name).c_str(), [c](benchmark::State& state) {
            fullRedraws(state, *c.views->draw, c.scale);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Strip10/" + c.name).c_str(), [c](benchmark::State& state) {
            showScale(*c.views->draw, c.scale);
            auto& r = c.views->draw->Renderer();
            r.StripCounters() = {};
            int n = 0;
            for (auto _ : state)
                r.ScrollByPixels(
                    (n++ % 2) ? map::TScrollDirection::Up : map::TScrollDirection::Down, 0, kShift);
            // Where a strip's time went (wall-clock ms per strip).
            const render::TStripCounters& k = r.StripCounters();
            const double strips = std::max(1, k.Strips);
            state.counters["move_ms"] = k.MoveMs / strips;
            state.counters["query_ms"] = k.QueryMs / strips;
            state.counters["draw_ms"] = k.DrawMs / strips;
        })->Unit(benchmark::kMillisecond);
        if (c.views->draw2x) {
            benchmark::RegisterBenchmark(
                ("Full2x/" + c.name).c_str(),
                [c](benchmark::State& state) { fullRedraws(state, *c.views->draw2x, c.scale); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Strip2x/" + c.name).c_str(), [c](benchmark::State&
                                                                                state) {
                showScale(*c.views->draw2x, c.scale);
                auto& r = c.views->draw2x->Renderer();
                int n = 0;
                for (auto _ : state)
                    r.ScrollByPixels((n++ % 2) ? map::TScrollDirection::Up
                                               : map::TScrollDirection::Down,
                                     0, kShift);
            })->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("Pipeline/" + c.name).c_str(), [c](benchmark::State& state) {
            fullRedraws(state, *c.views->null, c.scale);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Cairo/" + c.name).c_str(), [c](benchmark::State& state) {
            showScale(*c.views->capture, c.scale);
            auto& r = c.views->capture->Renderer();
            auto& rec = static_cast<render::TRecordingDrawObject&>(r.Adapter());
            rec.Calls.clear();
            r.MarkDirty();
            r.FullRedraw();
            const auto calls = rec.Calls;
            rec.Calls.clear();
            state.counters["primitives"] = static_cast<double>(calls.size());
            // Pictures and icons are not replayed (Cairo has no colour-keyed image slot here).
            double pictures = 0;
            for (const auto& call : calls)
                if (call.Op == render::TDrawOp::Parallelogram ||
                    call.Op == render::TDrawOp::StretchBitmap ||
                    call.Op == render::TDrawOp::DrawBitmap)
                    ++pictures;
            state.counters["pictures"] = pictures;
            bench::TCairoReplay cairo(kWidth, kHeight, c.views->draw->Options().UseGDIPlus);
            for (auto _ : state)
                cairo.Draw(calls);
        })->Unit(benchmark::kMillisecond);
    }
    // The floor of every scroll: moving the 1920 × 1080 picture by the strip's height.
    benchmark::RegisterBenchmark("Floor/shift", [](benchmark::State& state) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        int n = 0;
        for (auto _ : state) {
            const bool down = (n++ % 2) != 0;
            const std::size_t row = static_cast<std::size_t>(image.bytesPerLine());
            uchar* bits = image.bits();
            if (down)
                std::memmove(bits + row * kShift, bits, row * (kHeight - kShift));
            else
                std::memmove(bits, bits + row * kShift, row * (kHeight - kShift));
            benchmark::DoNotOptimize(bits);
        }
    })->Unit(benchmark::kMillisecond);

    kalvor::bench::RatioReporter reporter(gTimes);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nCPU times in ms; shift floor %.2f ms\n", gTimes["Floor/shift"]);
    std::printf("%-22s %8s %8s %9s %8s %11s %11s %12s\n", "view", "full", "strip", "pipeline",
                "cairo", "strip/full", "full/cairo", "draw/cairo");
    for (const Case& c : cases) {
        const double full = gTimes["Full/" + c.name], strip = gTimes["Strip10/" + c.name],
                     pipe = gTimes["Pipeline/" + c.name], cairo = gTimes["Cairo/" + c.name];
        if (full <= 0) continue;
        std::printf("%-22s %8.2f %8.2f %9.2f %8.2f %11.3f %11.3f %12.3f\n", c.name.c_str(), full,
                    strip, pipe, cairo, strip / full, cairo > 0 ? full / cairo : 0.0,
                    cairo > 0 ? (full - pipe) / cairo : 0.0);
    }
    std::printf("\nAt a device pixel ratio of 2 (four times the pixels)\n%-22s %8s %8s %11s %11s\n",
                "view", "full", "strip", "strip/full", "full/1x");
    for (const Case& c : cases) {
        const double full = gTimes["Full2x/" + c.name], strip = gTimes["Strip2x/" + c.name];
        if (full <= 0) continue;
        std::printf("%-22s %8.2f %8.2f %11.3f %11.3f\n", c.name.c_str(), full, strip, strip / full,
                    gTimes["Full/" + c.name] > 0 ? full / gTimes["Full/" + c.name] : 0.0);
    }
    return 0;
}
