// SPDX-License-Identifier: MIT
#pragma once
// The generator's check of its own gazetteer: the six side files, read back with the
// program's readers, must agree exactly with the map built from the same city.
#include "gazetteer/Gazetteer.h"
#include "gazetteer/SideFileWriter.h"
#include "mapengine/model/MapData.h"
#include "platform/Result.h"

#include <vector>

namespace kalvor::edition {

// What the generator meant to write (CP1251).
struct GazetteerContent {
    std::vector<gazetteer::NamedLines> houses;     // street -> house texts
    std::vector<gazetteer::NamedIndices> segments; // street -> class-3 objects
    std::vector<gazetteer::NamedIndices> routes;   // route -> class-24 legs, class-2 stops
    std::vector<gazetteer::NamedLines> stationsSt; // stop -> route names
    gazetteer::StringList stations;                // stop n on line n
    gazetteer::StringList areas;                   // area n on line n, map object n
};

// Checks, stopping at the first few disagreements (all reported in one error):
// - the read-back files hold exactly `content`, with no load problem;
// - every segment index names a class-3 object whose street (extension bytes 2–3, a street
//   code) has the key as its dictionary name, case ignored;
// - every route index names a class-24 or class-2 object;
// - area object n (map order, classes 8 and 22) is map object n and carries area number n;
//   there are as many as area names, none blank;
// - every stop point is linked to its line of the stop list, and every stop has one;
// - the houses of each street are exactly the coded addresses of the buildings on it.
// Runs the map pass on `map` (it recolours objects in memory).
Status checkGazetteer(const GazetteerContent& content, gazetteer::TGazetteer& loaded,
                      map::TMapData& map);

} // namespace kalvor::edition
