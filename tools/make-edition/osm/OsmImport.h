// SPDX-License-Identifier: MIT
#pragma once
// The second front end of the edition generator: fills the City of City.h from an
// OpenStreetMap extract (docs/osm-edition.md), so that the same steps write a real city.
//
// - Coordinates: WGS 84 -> UTM in the zone of the extract's centre -> map metres, placed as
//   the GPS module places a fix (MapPlacement.h).
// - A node the file does not resolve never becomes a point (Outlines.h); every feature left
//   out is counted by reason in `dropped`.
// - Streets are the named highways, spelled as OSM spells them (cut to the 40 bytes of a
//   dictionary name); a street named only by house addresses has houses and no segments.
// - Buildings carry the coded address of HouseNumber.h, their floors, postcode and
//   description; areas[0] is the extract's box, the others its named places and residential
//   polygons; water, named parks, stops and routes follow.
// - Organisations come from the named objects of RubricTable.h, with the directory in
//   City::directory; City::source records the provenance.
#include "City.h"
#include "osm/OsmData.h"
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kalvor::osm {

struct OsmImportOptions {
    std::string fileName; // recorded in the source (the input's name, without folders)
    std::string areaCode; // the city's telephone code ("8442"); empty keeps numbers as written
    std::string townName; // UTF-8; empty: the most common addr:city of the data
};

struct OsmImportReport {
    // Counted by reason, in a fixed order; reasons with no count are left out.
    std::vector<std::pair<std::string, int>> dropped;
    std::vector<std::string> notes; // UTF-8 lines for the operator: names cut and the like
    // The buildings with a house number and the organisations of the data, and how many of
    // each made it: kept + the drops of their reasons = the data's count.
    int addressedBuildings = 0, addressedBuildingsKept = 0;
    int organisations = 0, organisationsKept = 0;
};

struct OsmImport {
    edition::City city;
    OsmImportReport report;
};

// Reasons of `dropped` (stable names: kalvor-cli prints them).
namespace drop {
inline constexpr const char* StreetPieceShort = "street-piece-short";       // run of < 2 nodes
inline constexpr const char* StreetWayUnresolved = "street-way-unresolved"; // no node at all
inline constexpr const char* BuildingIncomplete = "building-outline-incomplete";
inline constexpr const char* AddressedBuildingIncomplete = "addressed-building-outline-incomplete";
// A building with a house number that keeps no address: no addr:street, or no number it
// could use (each too long, or blank).
inline constexpr const char* HouseNumberWithoutStreet = "house-number-without-street";
inline constexpr const char* HouseNumberUnusable = "house-number-unusable";
// Numbers of a building left out past its first address: a third one, or a second one too
// long (the building keeps its first address).
inline constexpr const char* HouseNumberLeftOut = "house-number-left-out";
inline constexpr const char* AreaIncomplete = "area-outline-incomplete";
inline constexpr const char* WaterIncomplete = "water-outline-incomplete";
inline constexpr const char* ParkIncomplete = "park-outline-incomplete";
inline constexpr const char* StopUnnamed = "stop-unnamed";
inline constexpr const char* StopOutsideBox = "stop-outside-box";
inline constexpr const char* RouteEmpty = "route-without-legs-or-stops";
} // namespace drop

// Error code 1: the data holds no node with a position, no UTM zone fits its centre, or it
// holds more streets (32,767), stops or areas (65,535) than a map can number.
Result<OsmImport> importOsm(const OsmData& data, const OsmImportOptions& options);

} // namespace kalvor::osm
