// SPDX-License-Identifier: MIT
#pragma once
// The city every file of an edition is written from: the synthetic demo city (buildCity) or a
// real one compiled from OpenStreetMap data (osm/OsmImport.h).
//
// Contract for the writers of every format:
// - buildCity is deterministic: the same preset and seed give the same city, byte for byte.
// - All text is CP1251 (std::string of CP1251 bytes), exactly as it goes into the files.
// - Geometry is in world units with X to the right and Y downward; one world unit is one
//   metre (the map's Mashtab is 1000). All coordinates are positive. A city from real data
//   places a point at (easting - a, b - northing) of its UTM zone, as a GPS fix is placed,
//   with the offsets a and b recorded in its source.
// - Every feature that becomes a top-level map object carries `object`: its index in the
//   object list of the map file Data.kdb (from 0). The map writer writes the objects in
//   exactly that order, so other formats may store these indices (segment and route files,
//   stop numbers...). The order of the object list is:
//     1. areas            (areas[i].object == i; Areas.kdb line i names object i)
//     2. water            (river, lake...)
//     3. parks
//     4. street segments  (street by street, segment by segment)
//     5. buildings
//     6. route legs       (route by route, leg by leg)
//     7. stops            (stop by stop)
//     8. labels           (street-name texts)
//     9. landmarks        (groups, ellipses, Bézier shapes)
//    10. notes            (map notes)
//    11. pictures         (one BMP and one JPEG)
//   objectCount is the total. Children of a group are not top-level and have no index.
// - Cross references are indices into the vectors of this struct (street, building, stop,
//   route, area), never object indices, unless the field is named `object`.
#include "app/EditionSource.h"
#include "directory/DirectoryWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalvor::edition {

enum class Preset { Tiny, Demo, Large };

struct Point {
    float x = 0;
    float y = 0;
};

using ObjectIndex = std::int32_t; // top-level position in the map's object list
inline constexpr ObjectIndex kNoObject = -1;

// A district (or the whole city) as the area search shows it. areas[0] is the whole city
// (class 22); the others are districts (class 8). A building's area number is the index
// here, 1 or more in the demo city (0 means "no area" in the building record: a real
// building outside every district).
struct Area {
    std::string name;           // CP1251; line i of Areas.kdb
    int classCode = 8;          // 22 for the whole city, 8 for a district
    std::uint8_t kind = 0;      // extension byte 0: 0 plain, 10 green belt, 11 industrial
    std::vector<Point> outline; // closed polygon (last point not repeated)
    std::string postcode;       // CP1251 digits, six of them, shared by its buildings
    ObjectIndex object = kNoObject;
};

// One straight or bent piece of a street between two crossings: one map object of class 3
// (a cLine) whose extension bytes 2–3 hold the street's index (its position in
// Segments.kdb, which lists streets in this order).
struct StreetSegment {
    std::vector<Point> line; // 2 or more points, in the street's direction
    ObjectIndex object = kNoObject;
};

// One house of a street: a building and which of its two addresses names this street.
struct HouseRef {
    int building = -1; // index into City::buildings
    int slot = 0;      // 0 = the building's first address, 1 = its second
};

struct Street {
    std::string name; // canonical spelling, e.g. "Садовая ул.", "Гагарина пр-т", "2-й Лесной пер."
                      // (the key of Houses.kdb and Segments.kdb, the directory's street name)
    std::string dictName;   // the same name upper-cased, as the map's street dictionary holds it
    std::int16_t code = -1; // street code in the map's street dictionary (== index in streets)
    std::vector<StreetSegment> segments; // in the street's direction; at least one in the
                                         // demo city, none for a real street known only
                                         // from the addresses of its houses
    std::vector<HouseRef> houses;        // every house on the street, in Houses.kdb order
                                         // (ascending by number, then letter/building part)
};

// A coded address: a street and a house text.
struct Address {
    int street = -1;   // index into City::streets; -1 = none
    std::string house; // CP1251, at most 12 bytes: "12", "12а", "12/1", "12 к2"
};

struct Building {
    std::vector<Point> outline; // closed polygon (a rectangle in the demo city), last point
                                // not repeated
    Point centre;               // the object's local centre
    Address address;            // always present in the demo city; street -1 for a real
                                // building without a usable address
    Address second;      // corner buildings: the address on the crossing street; else street -1
    int floors = 1;      // map height is floors × 3.2 (0: unknown, drawn flat)
    std::string purpose; // one CP1251 character (or none): "Ж" housing, "А" administration, "Ш"
                         // school, "Д" kindergarten, "Т" shop/public, "П" industry, "Г" garage, ...
    std::string description; // CP1251, at most 30 bytes ("Жилой дом", "Школа № 5", ...)
    int area = 1;            // index into City::areas (1 or more)
    std::string postcode;    // CP1251, at most 11 bytes (the area's postcode)
    ObjectIndex object = kNoObject;
};

// River and lakes: class 16 polygons (the lake a cBezierFill).
struct Water {
    std::string name;    // CP1251: "р. Светлая", "Пруд"
    bool bezier = false; // true: outline holds cBezierFill points (p0 c c p1 c c p2 ...)
    std::vector<Point> outline;
    ObjectIndex object = kNoObject;
};

// Parks and squares: class 10 polygons occupying whole blocks.
struct Park {
    std::string name; // CP1251: "Парк Победы", "Сквер Строителей"
    std::vector<Point> outline;
    ObjectIndex object = kNoObject;
};

enum class RouteKind { Bus, Trolleybus, Tram, Train };

// A public-transport stop: one class-2 map object (a cPixel) whose extension bytes 2–3 hold
// its stop number, the index here (the line of Stations.kdb).
struct Stop {
    std::string name; // CP1251, unique among stops
    Point position;
    std::vector<int> routes; // indices into City::routes serving it, ascending
    ObjectIndex object = kNoObject;
};

// The line of a route from one stop to the next: one class-24 map object (a cLine).
struct RouteLeg {
    std::vector<Point> line; // from stops[k] to stops[k + 1] of the route
    ObjectIndex object = kNoObject;
};

struct Route {
    std::string name; // CP1251, unique: "Автобус № 5", "Троллейбус № 2", "Трамвай № 1"
    RouteKind kind = RouteKind::Bus;
    std::vector<int> stops;     // indices into City::stops in travel order (no repeats)
    std::vector<RouteLeg> legs; // the demo city: legs.size() == stops.size() - 1, leg k
                                // from stop k to stop k + 1. A route from real data relaxes
                                // this: its legs are the pieces of its member ways that lie
                                // in the data, in member order, whatever its stops.
};

// A street-name text along a street segment: a class-0 cText object.
struct Label {
    std::string text;       // CP1251, the street's name
    Point anchor;           // top-left of the text box before rotation
    std::int32_t angle = 0; // tenths of a degree, counter-clockwise on screen
    float size = 12;        // font size in world units
    int street = -1;        // index into City::streets
    ObjectIndex object = kNoObject;
};

enum class LandmarkKind {
    Stadium,  // a group: field (polygon), track (ellipse), stands (lines)
    Fountain, // an ellipse
    Railway,  // a Bézier line
    Monument, // a group of a group (plinth polygon + pixel) and a note-free polygon
};

struct Landmark {
    LandmarkKind kind = LandmarkKind::Fountain;
    std::string name; // CP1251
    Point centre;
    float size = 50; // extent in world units
    ObjectIndex object = kNoObject;
};

// A map note (cZametka): an icon from a named icon library with a text.
struct Note {
    Point position;
    std::string library; // CP1251, at most 30 bytes
    std::string icon;    // CP1251, at most 30 bytes: "ADMIN", "STADIUM", "STATION", "BEACH", "BOAT"
                         // (an icon pack of the edition is expected to hold these names)
    std::string text;    // CP1251
    ObjectIndex object = kNoObject;
};

// A picture object (cBitmap); the map writer encodes the image itself.
struct Picture {
    bool jpeg = false; // false: BMP, true: JPEG
    Point topLeft;
    float width = 100; // world units
    float height = 60;
    int pixelsWide = 64; // size of the encoded image
    int pixelsHigh = 40;
    ObjectIndex object = kNoObject;
};

struct City {
    Preset preset = Preset::Demo;
    std::uint32_t seed = 1;
    std::string townName;        // CP1251 "Заречинск"
    std::string townDictName;    // "ЗАРЕЧИНСК", town code 0 in the map's town dictionary
    std::int32_t mashtab = 1000; // metres per 1000 world units
    Point minCorner, maxCorner;  // extents of everything

    std::vector<Area> areas;
    std::vector<Water> water;
    std::vector<Park> parks;
    std::vector<Street> streets;
    std::vector<Building> buildings;
    std::vector<Route> routes;
    std::vector<Stop> stops;
    std::vector<Label> labels;
    std::vector<Landmark> landmarks;
    std::vector<Note> notes;
    std::vector<Picture> pictures;
    std::int32_t objectCount = 0; // top-level objects of the map file
    double mapDate = 46357.0;     // the map header's date, days since 1899-12-30 (1 Dec 2026)

    // A city compiled from real data: the directory to write instead of the composed demo
    // one (the directory and rubric steps prefer it), and where the data came from (written
    // beside the data set; License.txt then states the data's licence).
    std::optional<directory::DirectoryData> directory;
    std::optional<EditionSource> source;
};

// Builds the city of a preset deterministically from the seed. Sizes: Tiny about a dozen
// streets and a few dozen buildings; Demo about 400 streets and 15,000 buildings; Large ten
// times Demo or more.
City buildCity(Preset preset, std::uint32_t seed);

// Gives every feature its `object` index in the order documented above, sets objectCount,
// and the extents minCorner and maxCorner (areas, water, streets, landmarks, pictures).
void assignObjectIndices(City& city);

// The text of a building's address slot (0 or 1): street name + ", " + house.
std::string addressText(const City& city, const Building& building, int slot);

} // namespace kalvor::edition
