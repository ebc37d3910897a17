// SPDX-License-Identifier: MIT
#pragma once
// Where a WGS 84 position lands on the map of a real city: UTM in one zone (the zone of the
// extract's centre), then shifted and turned as the GPS module places a fix:
//   X = easting - a,   Y = -(northing - b)        (metres; the map's Mashtab is 1000)
// a and b are the least easting and the greatest northing of the data rounded outwards to
// a whole kilometre, so every coordinate is positive and small.
#include "City.h"
#include "geo/ProjectionUTM.h"
#include "osm/OsmData.h"

#include <optional>
#include <vector>

namespace kalvor::osm {

class MapPlacement {
public:
    // Fixes the zone from the centre of `area` (degrees) and the offsets from the points
    // (the box corners and every position the map will use). Throws EkvException when the
    // centre has no zone.
    MapPlacement(const GeoBox& area, const std::vector<LonLat>& points);

    int zone() const { return zone_; }
    double offsetEasting() const { return a_; }  // a
    double offsetNorthing() const { return b_; } // b

    // The map point of a position; nothing when it lies outside the zone's range.
    std::optional<edition::Point> toMap(LonLat p);
    // The position of a map point (the inverse, for checks).
    LonLat toLonLat(edition::Point p);

    // (easting, northing) of a position; nothing outside the zone's range.
    std::optional<geo::TkvTriple> grid(LonLat p);

private:
    geo::TkvProjectionUTM utm_;
    int zone_ = 0;
    double a_ = 0, b_ = 0;
};

// The box of a set of positions (an extract without a box of its own covers its nodes).
GeoBox boxOf(const std::vector<LonLat>& points);

} // namespace kalvor::osm
