// SPDX-License-Identifier: MIT
// What one step of an object drag costs with the pick tool, beside a full redraw of the same
// view: the demo city at 1920 × 1080 at street scale, the map control's own options (editing
// on). A move step of a building redraws the back buffer's strip of its old and new
// rectangles and composes that strip for the window; a rotation step of the largest polygon
// inside the view likewise. Times are CPU times; the ratios are printed at the end.
//   kalvor_edit_drag_bench [benchmark options]
#include "City.h"
#include "RatioReporter.h"
#include "city/MapObjects.h"
#include "mapengine/instruments/EditController.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/instruments/MapOverlays.h"
#include "mapengine/render/MapView.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using namespace kalvor;
using namespace kalvor::instruments;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kStreetScale = 200;

struct Control {
    explicit Control(const edition::City& city)
        : tools(view, view.Lookup(), nullptr), commands(view), edit(tools, view, commands),
          overlays(view, view.Lookup(), tools) {
        view.Options().mpNoScroll = true; // no edge zones under the handles
        view.Renderer().SuspendDrawing();
        edition::fillMapData(city, view.Map());
        view.MapReplaced();
        view.Resize(kWidth, kHeight);
        view.ShowWholeMap();
        view.View().SetScale(kStreetScale);
        view.Renderer().ResumeDrawing();
        view.OptionsChanged();
        tools.RepaintRect = [this](const QRect& r) { repaint += r; };
        tools.Repaint = [this] { repaint = QRegion(0, 0, kWidth, kHeight); };
        overlays.OnPaintHandles = [this](QPainter& p) { edit.PaintHandles(p); };
    }
    QPoint device(float x, float y) const {
        const_cast<render::TMapView&>(view).View().WorldToScreen(x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    // Makes object i current and selected in `mode`, as clicks on it would.
    void select(int i, int mode) {
        view.Lookup().SetCurrentIndex(i);
        view.Editor().LoadObject(i);
        view.Lookup().SelectedObject = true;
        edit.SetMode(mode);
    }
    void paint() {
        view.Renderer().FullRedraw(); // nothing to do unless something marked it dirty
        overlays.Compose(window, repaint);
        repaint = QRegion();
    }
    render::TMapView view;
    TMapInstruments tools;
    TObjectCommands commands;
    TEditController edit;
    TMapOverlays overlays;
    QRegion repaint;
    QImage window;
};

void fullRedraws(benchmark::State& state, Control& c) {
    for (auto _ : state) {
        c.view.Renderer().MarkDirty();
        c.view.Renderer().FullRedraw();
    }
}

map::TMapPoint middle(const map::TORXMapObjectMem& o) {
    return {(o.Quad[0].X + o.Quad[2].X) / 2, (o.Quad[0].Y + o.Quad[2].Y) / 2};
}

// A building near the view's centre that a press at its centre picks.
int centralBuilding(Control& c) {
    const auto& objects = c.view.Map().Objects;
    int best = -1;
    double bestDistance = 1e30;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& o = objects[i];
        if (o.Class != 1) continue;
        const map::TMapPoint m = middle(o);
        const QPoint d = c.device(m.X, m.Y);
        const double distance = std::hypot(d.x() - kWidth / 2, d.y() - kHeight / 2);
        if (distance >= bestDistance) continue;
        if (c.view.Lookup().FindObjectAt(m.X, m.Y) != static_cast<int>(i)) continue;
        best = static_cast<int>(i), bestDistance = distance;
    }
    return best;
}

// The polygon with the largest quad that lies wholly inside the view.
int largestPolygonInView(Control& c) {
    const auto& objects = c.view.Map().Objects;
    const QRect inner(40, 40, kWidth - 80, kHeight - 80);
    int best = -1;
    double bestArea = 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& o = objects[i];
        if (o.ObjType != map::cPolygon || o.Class == 0) continue;
        const map::TWorldRect b = map::QuadBounds(o);
        const QPoint a = c.device(static_cast<float>(b.Left), static_cast<float>(b.Top));
        const QPoint z = c.device(static_cast<float>(b.Right), static_cast<float>(b.Bottom));
        if (!inner.contains(a) || !inner.contains(z)) continue;
        const double area = (b.Right - b.Left) * (b.Bottom - b.Top);
        if (area > bestArea) best = static_cast<int>(i), bestArea = area;
    }
    return best;
}

void moveSteps(benchmark::State& state, Control& c) {
    const int i = centralBuilding(c);
    if (i < 0) return state.SkipWithError("no building to drag");
    c.select(i, hmScale);
    const map::TMapPoint m = middle(c.view.Map().Objects[static_cast<std::size_t>(i)]);
    const QPoint at = c.device(m.X, m.Y);
    c.tools.Press(at, mbLeft, 0);
    c.tools.Move(at + QPoint(5, 0), 0); // past the 3-pixel threshold
    c.window = c.overlays.WindowImage();
    int n = 0;
    for (auto _ : state) {
        c.tools.Move(at + QPoint((n++ % 2) ? 5 : 12, 0), 0);
        c.paint();
    }
    c.tools.Release(at, mbLeft, 0);
    c.view.Editor().Undo();
}

void rotationSteps(benchmark::State& state, Control& c) {
    const int i = largestPolygonInView(c);
    if (i < 0) return state.SkipWithError("no polygon inside the view");
    c.select(i, hmRotate);
    c.view.Editor().ReinitCentre(); // the pivot in the middle of the quad
    const auto& o = c.view.Editor().Buffer();
    const QPoint corner = c.device(o.Quad[1].X, o.Quad[1].Y);
    const QPoint pivot = c.device(o.CentreX, o.CentreY);
    c.tools.Press(corner, mbLeft, 0);
    if (!c.edit.Rotating()) return state.SkipWithError("the corner was not grabbed");
    c.window = c.overlays.WindowImage();
    // The pointer swings between the corner and a point turned a few degrees about the pivot.
    const double a = 0.08, dx = corner.x() - pivot.x(), dy = corner.y() - pivot.y();
    const QPoint turned(pivot.x() + static_cast<int>(dx * std::cos(a) - dy * std::sin(a)),
                        pivot.y() + static_cast<int>(dx * std::sin(a) + dy * std::cos(a)));
    int n = 0;
    for (auto _ : state) {
        c.tools.Move((n++ % 2) ? corner : turned, 0);
        c.paint();
    }
    c.tools.Release(corner, mbLeft, 0);
    c.view.Editor().Undo();
}

std::map<std::string, double> gTimes; // name → CPU time in ms

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const edition::City demoCity = edition::buildCity(edition::Preset::Demo, 20261214);
    Control demo(demoCity);

    benchmark::RegisterBenchmark("Full/demo/street", [&](benchmark::State& s) {
        fullRedraws(s, demo);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MoveStep/building", [&](benchmark::State& s) {
        moveSteps(s, demo);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RotationStep/largest polygon", [&](benchmark::State& s) {
        rotationSteps(s, demo);
    })->Unit(benchmark::kMillisecond);

    kalvor::bench::RatioReporter reporter(gTimes);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double full = gTimes["Full/demo/street"];
    std::printf("\nCPU times in ms\n%-34s %9s %9s %8s\n", "case", "time", "beside", "ratio");
    auto row = [full](const char* name, double t) {
        std::printf("%-34s %9.3f %9.3f %8.3f\n", name, t, full, full > 0 ? t / full : 0.0);
    };
    row("building move step / full redraw", gTimes["MoveStep/building"]);
    row("polygon rotation step / full redraw", gTimes["RotationStep/largest polygon"]);
    return 0;
}
