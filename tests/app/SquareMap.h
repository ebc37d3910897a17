// SPDX-License-Identifier: MIT
#pragma once
// A map of one square polygon, 1000 world units a side from (0, 0), Mashtab 1000, shown from
// its corner at `scale`: the smallest map the main window's map commands can work on.
#include "mapengine/model/Quad.h"
#include "mapengine/ui/DataMap.h"

namespace kalvor::test {

inline void loadSquareMap(mapui::TDataMap& map, double scale) {
    map::TORXMapObjectMem o;
    o.SetPoints(map::cPolygon, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    map::ComputeQuad(o, map::TApproxTextMeasurer());
    map.MapView().Map().Objects.push_back(o);
    map.MapView().MapReplaced();
    map.MapView().View().Mashtab = 1000;
    map.MapView().View().RestoreView(scale, 0, 0);
}

} // namespace kalvor::test
