// SPDX-License-Identifier: MIT
#pragma once
// A map control without a window for the instrument tests: a 600 × 300 view at scale 100
// (one pixel per world unit) whose top-left corner is world (−100, −50), over a map of three
// blocks, with the instruments on a hand-driven scroll timer and every event recorded.
#include "RenderScene.h"
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/instruments/MapInstruments.h"

#include <vector>

namespace kalvor::test {

class ManualTimer final : public instruments::IScrollTimer {
public:
    void Start(int intervalMs) override {
        running = true;
        interval = intervalMs;
    }
    void Stop() override { running = false; }
    bool running = false;
    int interval = 0;
};

struct InstrumentScene {
    InstrumentScene();

    // Pixel of a world point.
    static QPoint px(float x, float y) { return QPoint(int(x + 100), int(y + 50)); }
    void press(QPoint p, instruments::TMouseButton b = instruments::mbLeft,
               instruments::TShiftState s = 0) {
        tools.Press(p, b, s);
    }
    void move(QPoint p) { tools.Move(p, 0); }
    void release(QPoint p, instruments::TMouseButton b = instruments::mbLeft) {
        tools.Release(p, b, 0);
    }
    void click(QPoint p, instruments::TMouseButton b = instruments::mbLeft) {
        press(p, b);
        release(p, b);
    }
    float centreX() const;
    float centreY() const;

    RenderScene scene{false, 600, 300};
    map::TMapLookup lookup;
    ManualTimer timer;
    instruments::TMapInstruments tools;

    std::vector<std::pair<double, double>> measured; // OnMeasure
    std::vector<std::vector<int>> afterRegion;       // OnAfterRegion
    std::vector<int> cursors;                        // ShowCursor
    std::vector<QRect> repainted;                    // RepaintRect
    int before = 0, after = 0, changed = 0, picked = 0, repaints = 0;
};

} // namespace kalvor::test
