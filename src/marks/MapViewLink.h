// SPDX-License-Identifier: MIT
#pragma once
// Between a mark and the map view it remembers: what a new mark takes from the map, and
// bringing a mark's view back.
#include "mapengine/render/MapView.h"
#include "marks/MarkRecord.h"

#include <QImage>

namespace kalvor::marks {

struct TMapState {
    TMarkView View;
    QImage Picture; // what the map shows: the back buffer over the control's size
};

// The map's view (with `rotation`, the turn of the whole map in degrees) and its picture,
// drawn first when the back buffer is out of date.
TMapState CaptureMapState(render::TMapView& map, float rotation);

// Sets the scale and the top-left corner of `view` in one redraw. Refuses (false, nothing
// changes) a view that IsRestorable rejects. The turn is not applied here: a bare map view
// cannot turn its objects (the window's city map restores through TtrCityMap::RestoreView,
// turn included).
bool RestoreMapView(render::TMapView& map, const TMarkView& view);

} // namespace kalvor::marks
