// SPDX-License-Identifier: MIT
#pragma once
// The geometric transforms of editing, on any object record: move, scale by a handle of the
// bounding quad, rotate about a point. World units; angles in degrees, counter-clockwise on
// screen (Y grows downward). None of them stores the record or touches the spatial index;
// the editor (MapEditor.h) wraps them with its events and extents.
#include "mapengine/model/MapObject.h"

#include <functional>

namespace kalvor::map {

// Adds (dx, dy) to the anchor of a text or note, the corners of a picture, every point of
// the other types and, for a group, to each child (recursively); then to the local centre
// and the four quad corners.
void MoveRecord(TORXMapObjectMem& o, float dx, float dy);

// Scales `target` (the reference record itself, or a child of the group `reference`) by
// the quad handle `handle` (0 … 7: corners 1, 2, 3, 4 at 0, 2, 4, 6; the middles of the top,
// right, bottom and left sides at 1, 3, 5, 7) dragged to `pointer`. The factors are the
// pointer's distances from the anchor (the opposite corner or side) over the reference's
// sizes (a side of 0 counts as 1); `keepRatio` makes a corner handle use the smaller
// factor on both axes. Distances are absolute, so dragging past the anchor grows the object
// again on its old side. A text keeps its font size. An unknown handle changes nothing.
void ScaleRecord(const TORXMapObjectMem& reference, TORXMapObjectMem& target, bool keepRatio,
                 int handle, TMapPoint pointer);

// Turns the record by `degrees` about (cx, cy): texts turn their anchor and quad corner 2 and
// take the new angle from them (nothing at all happens for less than 0.1°), pictures their
// corners, notes their anchor, groups each child, the others every point; then the local
// centre. The quad is not recomputed here. `onRecord` (if set) is called for each record
// turned, children first, the record itself last.
void RotateRecord(TORXMapObjectMem& o, double degrees, float cx, float cy,
                  const std::function<void(TORXMapObjectMem&)>& onRecord = {});

// Direction from p to q in degrees, counter-clockwise on screen, in [0, 360); p = q gives 270.
double Direction(TMapPoint p, TMapPoint q);

} // namespace kalvor::map
