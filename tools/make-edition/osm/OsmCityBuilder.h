// SPDX-License-Identifier: MIT
#pragma once
// The working state of importOsm, shared by its stages (areas, streets, buildings,
// transport, labels, directory). Each stage lives in its own file.
#include "osm/MapPlacement.h"
#include "osm/OsmImport.h"
#include "osm/Outlines.h"

#include <map>
#include <string>
#include <unordered_map>

namespace kalvor::osm {

struct OsmCityBuilder {
    OsmCityBuilder(const OsmData& data, const OsmImportOptions& options, const GeoBox& box);

    const OsmData& data;
    const OsmImportOptions& options;
    GeoBox box;
    MapPlacement placement;
    edition::City city;
    OsmImportReport report;

    NodePoints points;                                 // map point of every resolved node
    std::unordered_map<OsmId, const OsmWay*> waysById; // every way of the data
    std::vector<edition::Point> boxOutline;            // the box on the map
    std::map<std::string, int> streetByKey;            // upper-cased CP1251 name -> street
    std::map<std::string, int> dropCounts;             // reason -> count

    void drop(const char* reason, int count = 1);
    // The street of an OSM name (UTF-8), created without segments when it is new; -1 for a
    // blank name. Names over 40 bytes are cut (and noted once).
    int streetOf(std::string_view osmName);
    // The polygon of a way or multipolygon relation; nothing when it does not resolve.
    std::optional<std::vector<edition::Point>> outlineOf(const OsmWay& way) const;
    std::optional<std::vector<edition::Point>> outlineOf(const OsmRelation& relation) const;
    bool insideBox(edition::Point p) const;

    void layAreas(); // areas[0] the box, then named places and residential polygons
    void layWaterAndParks();
    void layStreets();   // named highways -> streets with class-3 segments
    void layBuildings(); // buildings with coded addresses; the houses of every street
    void layTransport(); // stops inside the box and the routes serving them
    void layLabels();    // a street-name label along each segment long enough for it
    void composeDirectory();
    void finish(); // object indices, the source, the report
};

// CP1251 of an OSM text, blanks trimmed, cut to at most `maxBytes` bytes.
std::string cp1251Text(std::string_view utf8, std::size_t maxBytes = std::string::npos);

} // namespace kalvor::osm
