// SPDX-License-Identifier: MIT
#pragma once
// A small world for rendering tests: a map view drawing through the recording adapter (or
// the QPainter one), with builders for the few objects a test needs.
//
//   RenderScene s;                      // 200 × 200 pixels at scale 100 (k = 1), origin (0, 0)
//   s.add(s.rect(10, 10, 50, 40));      // a polygon
//   s.draw();                           // full redraw; s.rec().Calls holds what was drawn
#include "mapengine/model/Quad.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/RecordingDrawObject.h"

#include <memory>
#include <vector>

namespace kalvor::test {

class RenderScene {
public:
    explicit RenderScene(bool recording = true, int width = 200, int height = 200);

    render::TMapView view;
    map::tOrxMapOptions& options() { return view.Options(); }
    render::TMapRenderer& renderer() { return view.Renderer(); }
    render::TRecordingDrawObject& rec();

    // Sets scale and top-left corner without redrawing.
    void at(double scale, float x = 0, float y = 0);
    int add(map::TORXMapObjectMem object);
    // Full redraw after the objects or options changed; the recording starts empty.
    void draw();
    std::vector<render::TDrawCall> calls(render::TDrawOp op) const;

    static map::TORXMapObjectMem rect(float x1, float y1, float x2, float y2, int plane = 0,
                                      render::TColor brush = 0x808080, render::TColor pen = 0);
    static map::TORXMapObjectMem polygon(std::vector<map::TMapPoint> points, int plane = 0,
                                         render::TColor brush = 0x808080);
    static map::TORXMapObjectMem line(std::vector<map::TMapPoint> points, float width,
                                      render::TColor pen = 0, int plane = 0);
    static map::TORXMapObjectMem text(const char* cp1251, float x, float y, float size,
                                      std::uint8_t fontIndex = 0);
    static map::TORXMapObjectMem note(float x, float y, const char* library, const char* icon);
    static void border(map::TORXMapObjectMem& o) { o.Pen.Flags |= 2u; }
    static void address(map::TORXMapObjectMem& o, const char* house, const char* house2 = "");
};

} // namespace kalvor::test
