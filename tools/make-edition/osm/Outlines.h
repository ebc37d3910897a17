// SPDX-License-Identifier: MIT
#pragma once
// Geometry of OSM ways and relations on the map, from the map points of their nodes. A node
// the file does not resolve never becomes a point: a line splits into the runs of resolved
// nodes between the missing ones; an outline with a missing node is no outline at all.
#include "City.h"
#include "osm/OsmData.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace kalvor::osm {

using NodePoints = std::unordered_map<OsmId, edition::Point>; // resolved nodes only

// The runs of consecutive resolved nodes of a way, each without repeated points; runs of
// fewer than two points are not returned but counted in `shortRuns` (when given).
std::vector<std::vector<edition::Point>>
resolvedRuns(const std::vector<OsmId>& nodes, const NodePoints& points, int* shortRuns = nullptr);

// The polygon of a closed way whose every node resolves (last point not repeated), or
// nothing when a node is missing, the way is open or fewer than three points remain.
std::optional<std::vector<edition::Point>> closedOutline(const OsmWay& way,
                                                         const NodePoints& points);

// The largest outer ring of a multipolygon relation, joined from its outer member ways
// (role "outer" or empty); nothing when a member way is absent or incomplete or the ways
// do not close into rings.
std::optional<std::vector<edition::Point>>
relationOutline(const OsmRelation& relation, const std::unordered_map<OsmId, const OsmWay*>& ways,
                const NodePoints& points);

double polygonArea(const std::vector<edition::Point>& polygon); // square metres, >= 0
edition::Point centroid(const std::vector<edition::Point>& polygon);
bool insidePolygon(edition::Point p, const std::vector<edition::Point>& polygon);

struct Bounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool contains(edition::Point p) const {
        return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
    }
};
Bounds boundsOf(const std::vector<edition::Point>& points);

} // namespace kalvor::osm
