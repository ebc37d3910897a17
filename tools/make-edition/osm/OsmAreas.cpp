// SPDX-License-Identifier: MIT
// Areas, water and parks of a real city: the extract's box is the whole city (areas[0],
// class 22); every named place or residential polygon that resolves is a district; every
// water polygon and every named park or garden that resolves goes on the map.
#include "osm/OsmCityBuilder.h"

namespace kalvor::osm {
namespace {

bool isDistrict(const Tags& t) {
    return !t.get("name").empty() && (t.has("place") || t.get("landuse") == "residential");
}

bool isWater(const Tags& t) {
    const auto natural = t.get("natural"), landuse = t.get("landuse");
    return natural == "water" || t.get("waterway") == "riverbank" || landuse == "reservoir" ||
           landuse == "basin";
}

bool isPark(const Tags& t) {
    const auto leisure = t.get("leisure");
    return !t.get("name").empty() && (leisure == "park" || leisure == "garden");
}

bool isMultipolygon(const OsmRelation& r) {
    return r.tags.get("type") == "multipolygon";
}

} // namespace

void OsmCityBuilder::layAreas() {
    edition::Area whole;
    whole.name = city.townName;
    whole.classCode = 22;
    whole.outline = boxOutline;
    city.areas.push_back(std::move(whole));

    auto add = [&](const Tags& t, std::optional<std::vector<edition::Point>> outline) {
        if (!outline) return drop(drop::AreaIncomplete);
        edition::Area a;
        a.name = cp1251Text(t.get("name"));
        a.classCode = 8;
        a.outline = std::move(*outline);
        a.postcode = cp1251Text(t.get("addr:postcode"), 11);
        city.areas.push_back(std::move(a));
    };
    for (const auto& w : data.ways)
        if (isDistrict(w.tags)) add(w.tags, outlineOf(w));
    for (const auto& r : data.relations)
        if (isMultipolygon(r) && isDistrict(r.tags)) add(r.tags, outlineOf(r));
}

void OsmCityBuilder::layWaterAndParks() {
    auto add = [&](const Tags& t, std::optional<std::vector<edition::Point>> outline) {
        if (isWater(t)) {
            if (!outline) return drop(drop::WaterIncomplete);
            city.water.push_back({cp1251Text(t.get("name")), false, std::move(*outline)});
        } else if (isPark(t)) {
            if (!outline) return drop(drop::ParkIncomplete);
            city.parks.push_back({cp1251Text(t.get("name")), std::move(*outline)});
        }
    };
    for (const auto& w : data.ways)
        if (isWater(w.tags) || isPark(w.tags)) add(w.tags, outlineOf(w));
    for (const auto& r : data.relations)
        if (isMultipolygon(r) && (isWater(r.tags) || isPark(r.tags))) add(r.tags, outlineOf(r));
}

} // namespace kalvor::osm
