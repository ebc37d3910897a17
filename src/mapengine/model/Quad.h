// SPDX-License-Identifier: MIT
#pragma once
// The bounding quadrilateral of a record and the rotation used for text boxes and editing.
#include "mapengine/model/MapObject.h"
#include "mapengine/model/TextMeasurer.h"

namespace kalvor::map {

// Recomputes object.Quad (for a group, first every child's, recursively). Point types: the
// min/max rectangle of all points widened by half the pen width; pictures: the rectangle of
// the corners; notes: the anchor in all four corners; groups: the union of the children's
// quads widened by the group's half pen width; texts: the measured text box rotated about
// its anchor by Angle / 10 degrees. Other types keep their quad. `measurer` is used for
// texts only.
void ComputeQuad(TORXMapObjectMem& object, const ITextMeasurer& measurer);

// Turns `p` about `centre` by `degrees`, counter-clockwise on screen (Y grows downward).
TMapPoint RotatePoint(TMapPoint p, TMapPoint centre, double degrees);

} // namespace kalvor::map
