// SPDX-License-Identifier: MIT
#include "InstrumentScene.h"

namespace kalvor::test {
namespace {
// Corners of a block in world units: left, top, right, bottom.
struct Rect {
    float left, top, right, bottom;
};
} // namespace

InstrumentScene::InstrumentScene()
    : lookup(scene.view.Map(), scene.view.View(), scene.view.Options(), scene.view.Index()),
      tools(scene.view, lookup, &timer) {
    // Blocks 0, 1 and 2 in this order; the tests pick and select them by these indices.
    for (const Rect& r : {Rect{0, 0, 100, 100}, Rect{150, 0, 250, 100}, Rect{0, 150, 400, 200}}) {
        map::TORXMapObjectMem o = RenderScene::rect(r.left, r.top, r.right, r.bottom);
        // Class 1 makes the blocks pickable for the lookup.
        o.Class = 1; // pickable
        scene.add(std::move(o));
    }
    scene.draw();
    // Scale 100 with the view's top-left corner at world (-100, -50), so the 600 × 300 view's
    // centre is (200, 100).
    scene.at(100, -100, -50);
    scene.view.View().Mashtab = 1000;
    // Each callback only records its arguments or counts its calls, so the tests can check events
    // after the fact.
    tools.OnMeasure = [this](double d, double l) { measured.emplace_back(d, l); };
    tools.OnAfterRegion = [this](const std::vector<int>& s) { afterRegion.push_back(s); };
    tools.ShowCursor = [this](int c) { cursors.push_back(c); };
    tools.RepaintRect = [this](const QRect& r) { repainted.push_back(r); };
    tools.Repaint = [this] { ++repaints; };
    tools.OnBeforeScroll = [this] { ++before; };
    tools.OnAfterScroll = [this] { ++after; };
    tools.OnChangeInstrument = [this] { ++changed; };
    tools.OnPicked = [this](QPoint) { ++picked; };
}

float InstrumentScene::centreX() const {
    float x, y;
    // ViewCentre is reached through the non-const View(), so the const method casts its constness
    // away to read the centre.
    const_cast<RenderScene&>(scene).view.View().ViewCentre(x, y);
    return x;
}

float InstrumentScene::centreY() const {
    float x, y;
    const_cast<RenderScene&>(scene).view.View().ViewCentre(x, y);
    return y;
}

} // namespace kalvor::test
