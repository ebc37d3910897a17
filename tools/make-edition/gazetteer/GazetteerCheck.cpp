// SPDX-License-Identifier: MIT
#include "gazetteer/GazetteerCheck.h"

#include "gazetteer/GazetteerError.h"
#include "gazetteer/MapPass.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <map>
#include <string>

namespace kalvor::edition {
namespace {

using gazetteer::StringList;

// Collects disagreements; only the first few are kept for the message.
class Findings {
public:
    // Every finding is counted, but only the first eight are kept as text. Twelve findings give a
    // message that says 12 and lists eight.
    void add(const std::string& what) {
        if (count_++ < 8) text_ += "\n  " + what;
    }
    bool empty() const { return count_ == 0; }
    // Returns Ok when nothing was added. Otherwise it returns one error carrying kInconsistent,
    // the total count and the kept lines.
    Status status() const {
        if (empty()) return Ok{};
        return Error{gazetteer::kInconsistent, "the gazetteer disagrees with the map (" +
                                                   std::to_string(count_) +
                                                   " finding(s)):" + text_};
    }

private:
    int count_ = 0;
    std::string text_;
};

// Keys are CP1251, while messages quote them in UTF-8.
std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}

// Reads extension bytes 2 and 3 as a little-endian number: bytes 5 and 1 give 261. Returns -1 when
// there is no extension or it has fewer than four bytes.
int extraNumber(const map::TORXMapObjectMem& o) {
    const auto* e = o.extra();
    return e && e->size() >= 4 ? (*e)[2] | ((*e)[3] << 8) : -1;
}

void checkReadBack(const GazetteerContent& c, gazetteer::TGazetteer& g, Findings& f) {
    auto keysOf = [](const auto& records) {
        StringList keys;
        for (const auto& r : records)
            keys.push_back(r.key);
        return keys;
    };
    if (g.houses().keys() != keysOf(c.houses)) f.add("Houses.kdb keys differ");
    if (g.segments().keys() != keysOf(c.segments)) f.add("Segments.kdb keys differ");
    if (g.routes().keys() != keysOf(c.routes)) f.add("Routes.kdb keys differ");
    if (g.stations().keys() != keysOf(c.stationsSt)) f.add("StationsSt.kdb keys differ");
    // Payloads are compared by position and only up to the shorter list. So a key-count mismatch,
    // already reported above, cannot index past either list.
    for (std::size_t i = 0; i < c.houses.size() && i < g.houses().keys().size(); ++i)
        if (g.houses().payloadAt(static_cast<int>(i)) != c.houses[i].lines)
            f.add("Houses.kdb: houses of " + u8(c.houses[i].key) + " differ");
    for (std::size_t i = 0; i < c.stationsSt.size() && i < g.stations().keys().size(); ++i)
        if (g.stations().payloadAt(static_cast<int>(i)) != c.stationsSt[i].lines)
            f.add("StationsSt.kdb: routes of " + u8(c.stationsSt[i].key) + " differ");
    for (std::size_t i = 0; i < c.segments.size() && i < g.segments().keys().size(); ++i)
        if (g.segments().payloadAt(static_cast<int>(i)).values() != c.segments[i].indices)
            f.add("Segments.kdb: indices of " + u8(c.segments[i].key) + " differ");
    for (std::size_t i = 0; i < c.routes.size() && i < g.routes().keys().size(); ++i)
        if (g.routes().payloadAt(static_cast<int>(i)).values() != c.routes[i].indices)
            f.add("Routes.kdb: indices of " + u8(c.routes[i].key) + " differ");
    if (g.areaList() != c.areas) f.add("Areas.kdb lines differ");
    StringList stops;
    for (const auto& s : g.stopList())
        stops.push_back(s.name);
    if (stops != c.stations) f.add("Stations.kdb lines differ");
    // Blank names are looked for in the intended content, not in the loaded files.
    for (const auto& name : c.areas)
        if (name.empty()) f.add("Areas.kdb has a blank line");
    for (const auto& name : c.stations)
        if (name.empty()) f.add("Stations.kdb has a blank line");
}

void checkIndices(gazetteer::TGazetteer& g, const map::TMapData& map, Findings& f) {
    const auto& objects = map.Objects;
    for (int r = 0; r < g.segments().count(); ++r) {
        const std::string& key = g.segments().keys()[static_cast<std::size_t>(r)];
        // Each segment index must name a class-3 object whose street code resolves to the record's
        // key, ignoring case.
        for (auto i : g.segments().payloadAt(r).values()) {
            const auto& o = objects.at(static_cast<std::size_t>(i));
            if (o.Class != 3 || !cp1251::equalsNoCase(map.StreetName(extraNumber(o)), key))
                f.add("Segments.kdb: " + u8(key) + " names object " + std::to_string(i) +
                      " of class " + std::to_string(o.Class) + ", street " +
                      u8(map.StreetName(extraNumber(o))));
        }
    }
    for (int r = 0; r < g.routes().count(); ++r)
        for (auto i : g.routes().payloadAt(r).values()) {
            const auto& o = objects.at(static_cast<std::size_t>(i));
            if (o.Class != 24 && o.Class != 2)
                f.add("Routes.kdb: " + u8(g.routes().keys()[static_cast<std::size_t>(r)]) +
                      " names object " + std::to_string(i) + " of class " +
                      std::to_string(o.Class));
        }
    const auto& areas = g.areaObjects();
    // Area objects must match the names one for one and in map order: object n needs index n and
    // area number n in its extension.
    if (areas.size() != g.areaList().size())
        f.add(std::to_string(areas.size()) + " area objects for " +
              std::to_string(g.areaList().size()) + " area names");
    for (std::size_t n = 0; n < areas.size(); ++n)
        if (areas[n].index != static_cast<int>(n) ||
            extraNumber(objects[static_cast<std::size_t>(areas[n].index)]) != static_cast<int>(n))
            f.add("area object " + std::to_string(n) + " is map object " +
                  std::to_string(areas[n].index) + " with area number " +
                  std::to_string(extraNumber(objects[static_cast<std::size_t>(areas[n].index)])));
    for (const auto& stop : g.stopList())
        if (stop.objects.empty()) f.add("stop " + u8(stop.name) + " has no map object");
}

// Compares each street's house texts on the map with those in Houses.kdb, in both directions.
void checkHouses(gazetteer::TGazetteer& g, const map::TMapData& map, Findings& f) {
    // Upper-cased street name -> the house texts of the buildings on it, sorted.
    std::map<std::string, StringList> onMap;
    // Class-1 objects with an address are the buildings. A corner building also adds its second
    // house text under its second street.
    for (const auto& o : map.Objects) {
        const auto* a = o.address();
        if (o.Class != 1 || !a) continue;
        onMap[cp1251::toUpper(map.StreetName(a->StreetCode))].push_back(a->House.str());
        if (a->Street2Code >= 0)
            onMap[cp1251::toUpper(map.StreetName(a->Street2Code))].push_back(a->House2.str());
    }
    std::map<std::string, StringList> inFile;
    // Keys are upper-cased on both sides, so case differences between the map and the file do not
    // count as findings.
    for (int r = 0; r < g.houses().count(); ++r)
        inFile[cp1251::toUpper(g.houses().keys()[static_cast<std::size_t>(r)])] =
            g.houses().payloadAt(r);
    for (auto& [street, houses] : onMap) {
        auto it = inFile.find(street);
        if (it == inFile.end()) {
            f.add("buildings on " + u8(street) + " but no Houses.kdb record");
            continue;
        }
        // Sorted copies ignore order, but a house listed twice on one side and once on the other
        // still differs.
        StringList a = houses, b = it->second;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) f.add("Houses.kdb: houses of " + u8(street) + " differ from the buildings");
    }
    // A record with no houses is accepted for a street that has no buildings.
    for (const auto& [street, houses] : inFile)
        if (!houses.empty() && !onMap.count(street))
            f.add("Houses.kdb: " + u8(street) + " has houses but no building is on it");
}

} // namespace

Status checkGazetteer(const GazetteerContent& content, gazetteer::TGazetteer& loaded,
                      map::TMapData& map) {
    Findings f;
    checkReadBack(content, loaded, f);
    // Problems reported by the map pass become findings too.
    const auto report = gazetteer::applyMapPass(loaded, map.Objects);
    for (const auto& p : report.problems)
        f.add(p.message);
    // The map-based checks run only when the read-back and the map pass were clean. A broken file
    // is then reported without the findings that would follow from it.
    if (f.empty()) {
        checkIndices(loaded, map, f);
        checkHouses(loaded, map, f);
    }
    return f.status();
}

} // namespace kalvor::edition
