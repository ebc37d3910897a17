// SPDX-License-Identifier: MIT
#pragma once
// Where the pointer makes the map scroll: the edge zones of the control (a button held there
// scrolls towards that edge) and the direction and distance of one autoscroll round (the
// middle button held, the pointer away from the anchor). Pure functions of device pixels.
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/geometry/ScrollDirection.h"

#include <QPoint>
#include <QSize>

#include <optional>

namespace kalvor::instruments {

// The zone the pointer is in: 0 for none, else the zone's cursor 1000..1007 (code − 1000 is
// the scroll direction). Zones are ZoneScroll pixels deep; the four sides take the middle
// thirds of the edges, the corners the outer thirds (all bounds inclusive, first rule wins).
// None when ZoneScroll ≤ 0 or mpNoScroll is on.
int EdgeZone(QPoint pointer, QSize control, const map::tOrxMapOptions& options);

// The scroll direction of a zone code (1000..1007).
constexpr map::TScrollDirection ZoneDirection(int zone) {
    return static_cast<map::TScrollDirection>(zone - 1000);
}

// One autoscroll round for the pointer at `pointer` and the anchor at `anchor`: the
// direction, its cursor (1011 + direction) and the pixels to scroll on each axis it moves
// along. Nothing when the pointer is on the anchor.
struct TAutoScrollStep {
    map::TScrollDirection Direction;
    int Cursor;
    int Dx, Dy; // ≥ 0; the diagonal distance on both axes for diagonals
};
std::optional<TAutoScrollStep> AutoScrollStep(QPoint anchor, QPoint pointer);

} // namespace kalvor::instruments
