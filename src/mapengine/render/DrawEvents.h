// SPDX-License-Identifier: MIT
#pragma once
// The drawing events of the map control. Per-object events carry the object record and no
// sender. Each is optional (an empty function is "not assigned"). Handlers run on the
// drawing thread in the middle of a redraw: a handler that asks for another redraw gets
// nothing (the redraw guards return at once).
#include "mapengine/model/MapObject.h"
#include "mapengine/render/DrawObject.h"

#include <functional>
#include <vector>

namespace kalvor::render {

struct TDrawEvents {
    // After the background fill, before any object; once per full redraw and per strip.
    std::function<void(TDrawObject& canvas)> OnBeforeRisovan;
    // In place of the raster layer under the objects, with the view's world rectangle.
    std::function<void(TDrawObject& canvas, float x, float y, float x1, float y1)>
        OnPaintBackground;
    // While plane lists are built with the filter on, for objects whose class is in the set.
    std::function<void(const map::TORXMapObjectMem& object, bool& visible)> OnFilteredObject;
    // For polygons while the 3D view is on: may replace the height (world units).
    std::function<void(const map::TORXMapObjectMem& object, float& height)> OnHeightObject;
    // Once per drawn object after its pen and brush are set, before drawing.
    std::function<void(const map::TORXMapObjectMem& object, std::uint8_t& alpha, TCanvasPen& pen,
                       TCanvasBrush& brush)>
        OnPaintObject;
    // For each line just before the polyline is drawn.
    std::function<void(const map::TORXMapObjectMem& object, tOrxLine& style,
                       std::vector<QPoint>& points)>
        OnPaintPolyLineEvent;
    // Once per pixel of a custom line (pen Flags all ones).
    std::function<void(const map::TORXMapObjectMem& object, int x, int y, int numberPixel,
                       double koef, TDrawObject& canvas)>
        OnPixelLineEvent;
    // For each highlighted object drawn in the inverted blink phase.
    std::function<void(const map::TORXMapObjectMem& object, map::TORXMapPen& pen,
                       map::TORXMapBrush& brush)>
        OnBlinkObject;
    // Per house number before it is drawn: the device top-left of the text and its colours.
    std::function<void(int& x, int& y, TColor objectColor, TColor& fontColor,
                       TColor& backgroundColor, TColor& borderColor)>
        OnPaintAddress;
    // After all objects; once per full or strip redraw.
    std::function<void(TDrawObject& canvas)> OnAfterRisovan;
};

} // namespace kalvor::render
