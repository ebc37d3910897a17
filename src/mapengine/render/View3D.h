// SPDX-License-Identifier: MIT
#pragma once
// Geometry of the raised (3D) view: the extrusion offset, the depth of a point and the walls
// of a block. It is an oblique projection in screen space: the map stays flat and only the
// direction of the extrusion depends on the angle (90 = straight up the screen).
#include "mapengine/render/RenderTypes.h"

#include <QPoint>

#include <span>
#include <vector>

namespace kalvor::render {

struct TOffset {
    double Dx = 0, Dy = 0;
};

// (dx, dy) turned by `degrees`: (dx cos a + dy sin a, −dx sin a + dy cos a); Y grows
// downward, so (h, 0) at 90 degrees points up the screen.
TOffset TurnOffset(double dx, double dy, double degrees);

// The extrusion offset of a height of `h` units: (h, 0) turned by the angle.
inline TOffset ExtrusionOffset(double h, int angle) {
    return TurnOffset(h, 0, angle);
}

// The depth reference: a line far (10^9 units) from the view centre on the side opposite to
// the extrusion. The depth of a point is its distance from that line, in double precision:
// larger depth = farther from the viewer (drawn earlier).
class TDepthLine {
public:
    void Compute(double centreX, double centreY, int angle);
    double Depth(double x, double y) const;

private:
    double ax_ = 0, ay_ = -1e9, bx_ = 0, by_ = 1e9;
};

// One wall of a block: the quadrilateral (Ri, Rj, Pj, Pi) and the device point whose depth
// orders it.
struct TWall {
    QPoint Corners[4];
    double CentreX = 0, CentreY = 0;
    double Key = 0;
};

// The walls of a block with footprint `base` raised by `offset` (device pixels): one per
// edge, centre at the crossing of the diagonals Ri–Pj and Rj–Pi, or the mean of the four
// corners when the diagonals do not cross strictly inside both (a degenerate wall).
void BuildWalls(std::span<const QPoint> base, QPoint offset, std::vector<TWall>& walls);

// Wall colour: red, green and blue each × 0.75, rounded.
TColor WallColor(TColor brush);

} // namespace kalvor::render
