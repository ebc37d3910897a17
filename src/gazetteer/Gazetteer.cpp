// SPDX-License-Identifier: MIT
#include "gazetteer/Gazetteer.h"

#include "gazetteer/NameOrder.h"
#include "gazetteer/TextLines.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::gazetteer {
namespace {

// Scans from the front and returns the first entry that matches under the CP1251 case-ignoring
// comparison, so of two entries differing only in case the earlier one wins. An empty list gives
// -1.
int firstEqual(const StringList& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (cp1251::equalsNoCase(list[i], name)) return static_cast<int>(i);
    return -1;
}

// If the storage cannot be loaded at all, it adds one error. If it loads, it moves in that
// storage's own list of problems. Either way the caller goes on to the next file.
template <class Storage>
void loadStorage(Storage& storage, const std::filesystem::path& path,
                 std::vector<Error>& problems) {
    auto report = storage.load(path);
    if (!report) {
        problems.push_back(report.error());
        return;
    }
    for (auto& p : report->problems)
        problems.push_back(std::move(p));
}

} // namespace

// Each name goes through `resolve` when one is set, and is otherwise appended to the folder. The
// braced list follows the field order of GazetteerPaths: stations, areas, houses, segments,
// routes, stationsSt.
GazetteerPaths gazetteerPaths(const std::filesystem::path& database, const ResolveFile& resolve) {
    auto at = [&](std::string_view name) {
        return resolve ? resolve(database, name) : database / std::string(name);
    };
    return {at("Stations.kdb"), at("Areas.kdb"),  at("Houses.kdb"),
            at("Segments.kdb"), at("Routes.kdb"), at("StationsSt.kdb")};
}

void TGazetteer::clear() {
    maxHeld_ = kUnknown;
    houses_.clear();
    segments_.clear();
    routes_.clear();
    stations_.clear();
    stopList_.clear();
    sortedStops_.clear();
    areaList_.clear();
    sortedAreas_.clear();
    streetList_.clear();
    routeList_.clear();
    areaObjects_.clear();
}

std::vector<Error> TGazetteer::load(const GazetteerPaths& paths) {
    // Clearing first means a file that fails leaves its part empty, not holding data from an
    // earlier load.
    clear();
    std::vector<Error> problems;
    if (auto stops = readNameFile(paths.stations)) {
        for (auto& name : *stops)
            stopList_.push_back({std::move(name), {}});
    } else {
        problems.push_back(stops.error());
    }
    if (auto areas = readNameFile(paths.areas)) {
        areaList_ = std::move(*areas);
    } else {
        problems.push_back(areas.error());
    }
    loadStorage(houses_, paths.houses, problems);
    loadStorage(segments_, paths.segments, problems);
    loadStorage(routes_, paths.routes, problems);
    loadStorage(stations_, paths.stationsSt, problems);

    for (const auto& stop : stopList_)
        sortedStops_.push_back(stop.name);
    sortNames(sortedStops_);
    sortedAreas_ = areaList_;
    sortNames(sortedAreas_);
    // The street list comes from the house storage's keys, not from the segments. So
    // canonicalStreet spells streets as Houses.kdb does.
    streetList_ = houses_.keys();
    sortNames(streetList_);
    routeList_ = routes_.keys();
    return problems;
}

int TGazetteer::maxHeld() const {
    // The result is cached until something resets it to kUnknown: clear, listChanged,
    // dropIndicesOutside or one of the non-const accessors. Those accessors reset it because the
    // caller may change indices through the reference.
    if (maxHeld_ != kUnknown) return maxHeld_;
    int top = std::max(segments_.maxIndex(), routes_.maxIndex());
    for (const StopEntry& stop : stopList_)
        for (auto v : stop.objects.values())
            top = std::max(top, v);
    for (const AreaObject& area : areaObjects_)
        top = std::max(top, area.index);
    return maxHeld_ = top;
}

void TGazetteer::listChanged(const map::TListChange& change) {
    // The side files belong to the map file they came with: loading a map replaces the list
    // and the side files are loaded again with it.
    if (change.Kind == map::TListChange::Appended || change.Kind == map::TListChange::Replaced)
        return;
    // A move shifts every entry between its two ends, so the lower end is the first index that can
    // change. For example, moving 10 to 3 gives low 3.
    const int low =
        change.Kind == map::TListChange::Moved ? std::min(change.Index, change.To) : change.Index;
    // If every held index lies below the change, nothing held moves and the storages are left
    // alone. For example, with maxHeld 500, a marker removed at 700 costs only this test.
    if (low > maxHeld()) return; // nothing held moves
    segments_.listChanged(change);
    routes_.listChanged(change);
    for (StopEntry& stop : stopList_)
        stop.objects = renumbered(stop.objects, change);
    for (AreaObject& area : areaObjects_)
        area.index = change.Renumber(area.index);
    // Renumbering can lower or drop the largest index, so the cache is recomputed on next use.
    maxHeld_ = kUnknown;
}

std::vector<Error> TGazetteer::dropIndicesOutside(int objectCount) {
    // Dropping can lower the maximum, so the cache is reset before anything is checked. Only
    // segments and routes are checked here; stop and area objects are not.
    maxHeld_ = kUnknown;
    std::vector<Error> problems;
    if (auto e = segments_.dropIndicesOutside(objectCount, "Segments.kdb")) problems.push_back(*e);
    if (auto e = routes_.dropIndicesOutside(objectCount, "Routes.kdb")) problems.push_back(*e);
    return problems;
}

int TGazetteer::stopIndex(std::string_view name) const {
    for (std::size_t i = 0; i < stopList_.size(); ++i)
        if (cp1251::equalsNoCase(stopList_[i].name, name)) return static_cast<int>(i);
    return -1;
}

int TGazetteer::areaIndex(std::string_view name) const {
    return firstEqual(areaList_, name);
}

std::string TGazetteer::canonicalStreet(std::string_view street) const {
    int i = firstEqual(streetList_, street);
    // Example: "main st" with a list entry "Main St" returns "Main St". With no such entry, "main
    // st" comes back as given.
    return i < 0 ? std::string(street) : streetList_[static_cast<std::size_t>(i)];
}

std::string TGazetteer::areaNameOf(std::int32_t objectId) const {
    // The n-th area object belongs to line n of the area list, so the first object with this ID
    // picks the line. If there is no match, or the list is too short, the result is the same empty
    // string.
    for (std::size_t n = 0; n < areaObjects_.size(); ++n) {
        if (areaObjects_[n].id != objectId) continue;
        return n < areaList_.size() ? areaList_[n] : std::string();
    }
    return {};
}

} // namespace kalvor::gazetteer
