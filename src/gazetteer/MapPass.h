// SPDX-License-Identifier: MIT
#pragma once
// The pass over the map objects after the map has loaded: it links stops and areas to the
// map and recolours some object kinds. Top-level objects only, in map order; object i is
// examined by its class code and, where it carries an extension record, by that record:
//
//   class 2  (stop point)  extension bytes 2–3 (unsigned 16-bit) are the stop's number n;
//                          index i is added to line n of the stop list. A number at or past
//                          the end of the stop list is skipped.
//   class 92               brush RGB(255, 255, 0), pen RGB(128, 128, 128)
//   class 8  (area)        appended to the area object list; extension byte 0 = 10: brush
//                          and pen RGB(216, 237, 158); = 11: brush RGB(232, 218, 136) and
//                          pen RGB(218, 191, 137)
//   class 22 (area)        appended to the area object list
//   class 93               pen RGB(196, 196, 0)
//
// Colours are written into the objects in memory and last for the run; the map file is not
// changed. The pass also drops segment and route indices outside the loaded object list.
// Running it again starts the stop objects and area objects afresh.
#include "gazetteer/Gazetteer.h"
#include "mapengine/model/MapObject.h"

#include <cstdint>
#include <vector>

namespace kalvor::gazetteer {

// A TColor (0x00BBGGRR) of red, green and blue.
constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return r | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

struct MapPassReport {
    int stopObjects = 0;         // stop points linked to a line of the stop list
    int stopsSkipped = 0;        // stop points whose number is not a line of the stop list
    int areaObjects = 0;         // objects of class 8 and 22
    int recoloured = 0;          // objects whose colours changed
    std::vector<Error> problems; // skipped stops (one report) and dropped indices
};

MapPassReport applyMapPass(TGazetteer& gazetteer, map::TOrxMapList& objects);

} // namespace kalvor::gazetteer
