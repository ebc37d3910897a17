// SPDX-License-Identifier: MIT
// The gazetteer side files of Database/: Houses.kdb, Segments.kdb, Routes.kdb,
// StationsSt.kdb, Stations.kdb and Areas.kdb. They are written into a scratch folder, read
// back with the program's own readers and checked against the map built from the same city;
// only then are they moved into place.
#include "EditionStep.h"
#include "city/MapObjects.h"
#include "gazetteer/GazetteerCheck.h"
#include "gazetteer/TextLines.h"

#include <system_error>

namespace kalvor::edition {
namespace {

// Composes the content of all six files in memory. For each street it takes the house numbers and
// segment objects; for each route, the objects of its legs followed by the objects of its stops;
// for each stop, the names of the routes through it. Stop names and area names go into flat lists.
GazetteerContent compose(const City& city) {
    GazetteerContent c;
    for (const Street& s : city.streets) {
        gazetteer::NamedLines houses{s.name, {}};
        for (const HouseRef& h : s.houses) {
            // h.building indexes city.buildings, and at() throws on a bad index. Slot 0 takes the
            // building's main address number; any other slot takes the second address.
            const Building& b = city.buildings.at(static_cast<std::size_t>(h.building));
            houses.lines.push_back(h.slot == 0 ? b.address.house : b.second.house);
        }
        c.houses.push_back(std::move(houses));
        gazetteer::NamedIndices segments{s.name, {}};
        for (const StreetSegment& seg : s.segments)
            segments.indices.push_back(seg.object);
        c.segments.push_back(std::move(segments));
    }
    for (const Route& r : city.routes) {
        gazetteer::NamedIndices objects{r.name, {}};
        for (const RouteLeg& leg : r.legs)
            objects.indices.push_back(leg.object);
        for (int s : r.stops)
            objects.indices.push_back(city.stops.at(static_cast<std::size_t>(s)).object);
        c.routes.push_back(std::move(objects));
    }
    for (const Stop& s : city.stops) {
        gazetteer::NamedLines routes{s.name, {}};
        for (int r : s.routes)
            routes.lines.push_back(city.routes.at(static_cast<std::size_t>(r)).name);
        c.stationsSt.push_back(std::move(routes));
        c.stations.push_back(s.name);
    }
    for (const Area& a : city.areas)
        c.areas.push_back(a.name);
    return c;
}

Status writeAll(const GazetteerContent& c, const gazetteer::GazetteerPaths& p) {
    // All six writes run while the initializer list is built, before any result is tested. The
    // first failure in file order is returned.
    for (const Status& s : {gazetteer::writeTextListFile(p.houses, c.houses),
                            gazetteer::writeIntListFile(p.segments, c.segments),
                            gazetteer::writeIntListFile(p.routes, c.routes),
                            gazetteer::writeTextListFile(p.stationsSt, c.stationsSt),
                            gazetteer::writeNameFile(p.stations, c.stations),
                            gazetteer::writeNameFile(p.areas, c.areas)})
        if (!s) return s;
    return Ok{};
}

// Writes the files, then reads them back with TGazetteer::load and returns only the first load
// problem. It then checks the composed content against both the loaded data and a map filled from
// the same city.
Status writeAndCheck(const City& city, const std::filesystem::path& scratch) {
    const GazetteerContent content = compose(city);
    const auto paths = gazetteer::gazetteerPaths(scratch);
    if (auto written = writeAll(content, paths); !written) return written;

    gazetteer::TGazetteer loaded;
    auto problems = loaded.load(paths);
    if (!problems.empty()) return problems.front();
    map::TMapData map;
    fillMapData(city, map);
    return checkGazetteer(content, loaded, map);
}

Status writeGazetteer(const City& city, const EditionFolders& folders) {
    const auto scratch = folders.database / ".gazetteer-new";
    std::error_code ec;
    // Clears leftovers of an earlier run. This error is not tested because create_directories
    // resets ec, so the check that follows sees only the creation result.
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch, ec);
    if (ec) return Error{1, "cannot create " + scratch.string() + ": " + ec.message()};

    Status status = writeAndCheck(city, scratch);
    if (status) {
        // Moves the files one by one into Database. Files moved before a failed rename stay moved,
        // and the loop stops at the first failure.
        for (const auto& entry : std::filesystem::directory_iterator(scratch, ec)) {
            std::filesystem::rename(entry.path(), folders.database / entry.path().filename(), ec);
            if (ec) {
                status = Error{1, "cannot move " + entry.path().string() + ": " + ec.message()};
                break;
            }
        }
    }
    // Runs whether the check passed or failed. An error from this removal is ignored.
    std::filesystem::remove_all(scratch, ec);
    return status;
}

const bool registered = registerStep({210, "gazetteer", &writeGazetteer});

} // namespace
} // namespace kalvor::edition
