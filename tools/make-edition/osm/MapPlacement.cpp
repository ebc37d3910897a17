// SPDX-License-Identifier: MIT
#include "osm/MapPlacement.h"

#include "geo/KvException.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kalvor::osm {
namespace {

// Degrees times this give radians, as the UTM projection takes and returns them.
constexpr double kRadian = std::numbers::pi / 180;

} // namespace

MapPlacement::MapPlacement(const GeoBox& area, const std::vector<LonLat>& points) {
    const double lon = (area.minLon + area.maxLon) / 2, lat = (area.minLat + area.maxLat) / 2;
    // The zone comes from the box centre alone, so every point is projected in that one zone even
    // if it lies across a zone boundary.
    zone_ = geo::TkvProjectionUTM::ZoneFor(lon * kRadian, lat * kRadian);
    if (zone_ <= 0) throw geo::EkvException(geo::msg::ZoneOutOfScope, zone_, "");
    utm_.SetZone(zone_);
    // Only the least easting and greatest northing are kept, the two values the offsets need;
    // points outside the zone's range are skipped.
    double least = 1e300, greatest = -1e300;
    auto take = [&](LonLat p) {
        if (auto g = grid(p)) {
            least = std::min(least, g->X);
            greatest = std::max(greatest, g->Y);
        }
    };
    for (LonLat corner : {LonLat{area.minLon, area.minLat}, LonLat{area.maxLon, area.minLat},
                          LonLat{area.maxLon, area.maxLat}, LonLat{area.minLon, area.maxLat}})
        take(corner);
    for (LonLat p : points)
        take(p);
    // Rounded outwards to a whole kilometre: easting 412345.6 gives a = 412000, northing 6123456.7
    // gives b = 6124000.
    a_ = std::floor(least / 1000) * 1000;
    b_ = std::ceil(greatest / 1000) * 1000;
}

std::optional<geo::TkvTriple> MapPlacement::grid(LonLat p) {
    try {
        return utm_.Forward({p.lon * kRadian, p.lat * kRadian, 0});
    } catch (const geo::EkvException&) {
        return std::nullopt;
    }
}

std::optional<edition::Point> MapPlacement::toMap(LonLat p) {
    auto g = grid(p);
    if (!g) return std::nullopt;
    // Continuing the example, that position maps to (345.6, 543.3): X grows east, Y grows south
    // from b.
    return edition::Point{static_cast<float>(g->X - a_), static_cast<float>(b_ - g->Y)};
}

LonLat MapPlacement::toLonLat(edition::Point p) {
    // Undoes toMap: easting = x + a, northing = b - y, then radians back to degrees.
    const geo::TkvTriple g = utm_.Inverse({p.x + a_, b_ - p.y, 0});
    return {g.X / kRadian, g.Y / kRadian};
}

GeoBox boxOf(const std::vector<LonLat>& points) {
    // Starts inverted, so an empty list returns this box unchanged.
    GeoBox b{1e9, 1e9, -1e9, -1e9};
    for (LonLat p : points) {
        b.minLon = std::min(b.minLon, p.lon);
        b.minLat = std::min(b.minLat, p.lat);
        b.maxLon = std::max(b.maxLon, p.lon);
        b.maxLat = std::max(b.maxLat, p.lat);
    }
    return b;
}

} // namespace kalvor::osm
