// SPDX-License-Identifier: MIT
#pragma once
// Small record builders for the geometry tests: each returns a record with its quad computed.
#include "mapengine/model/MapObject.h"
#include "mapengine/model/ObjectShape.h"
#include "mapengine/model/Quad.h"
#include "mapengine/model/TextMeasurer.h"

#include <initializer_list>
#include <vector>

namespace kalvor::map::test {

// Computes the record's quad with one shared approximate text measurer. Every builder below
// returns through here, so hit tests and the index always see an up-to-date quad.
inline TORXMapObjectMem withQuad(TORXMapObjectMem o) {
    static const TApproxTextMeasurer measurer;
    ComputeQuad(o, measurer);
    return o;
}

// Defaults give class 1, plane 0 and pen width 0. The points are used exactly as given and in the
// given order.
inline TORXMapObjectMem shape(std::uint8_t type, std::initializer_list<TMapPoint> pts,
                              std::int32_t cls = 1, std::int32_t plane = 0, float penWidth = 0) {
    TORXMapObjectMem o;
    o.Class = cls;
    o.Plane = plane;
    o.Pen.Width = penWidth;
    o.SetPoints(type, std::vector<TMapPoint>(pts));
    return withQuad(std::move(o));
}

inline TORXMapObjectMem rect(float x1, float y1, float x2, float y2, std::int32_t cls = 1,
                             std::int32_t plane = 0) {
    // Corners go in the order (x1,y1), (x2,y1), (x2,y2), (x1,y2), as a closed polygon.
    return shape(cPolygon, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, cls, plane);
}

// A note with icon "PIN" from library "LIB", anchored at (x, y), with class 1 by default.
inline TORXMapObjectMem note(float x, float y, std::int32_t cls = 1) {
    TORXMapObjectMem o;
    o.Class = cls;
    TORXMapZametka z;
    z.X = x, z.Y = y;
    z.Library = "LIB";
    z.Icon = "PIN";
    o.SetZametka(z);
    return withQuad(std::move(o));
}

} // namespace kalvor::map::test
