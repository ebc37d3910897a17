// SPDX-License-Identifier: MIT
#pragma once
// TGazetteer: the three storages and the program-wide name lists built from the six side
// files of the database folder. Filled once by load(), completed by the map pass after the
// map has loaded (MapPass.h), read-only afterwards. The owner (the main window, or a CLI
// command) keeps it for as long as it shows gazetteer data.
#include "gazetteer/HouseStorage.h"
#include "gazetteer/IntegerList.h"
#include "gazetteer/SegmentStorage.h"
#include "gazetteer/StationsStorage.h"
#include "mapengine/model/ListChange.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {

struct GazetteerPaths {
    std::filesystem::path stations;   // Stations.kdb
    std::filesystem::path areas;      // Areas.kdb
    std::filesystem::path houses;     // Houses.kdb
    std::filesystem::path segments;   // Segments.kdb
    std::filesystem::path routes;     // Routes.kdb
    std::filesystem::path stationsSt; // StationsSt.kdb
};

// The six side files of a database folder. `resolve` maps (folder, file name) to a path; pass
// kalvor::resolveNoCase (platform/FileLookup.h) so installed names in another case are found.
// Without it the names are joined as written.
using ResolveFile =
    std::function<std::filesystem::path(const std::filesystem::path&, std::string_view)>;
GazetteerPaths gazetteerPaths(const std::filesystem::path& database,
                              const ResolveFile& resolve = {});

// A line of Stations.kdb (its position is the stop's number) with the map objects whose
// extension names that number (filled by the map pass, in map order).
struct StopEntry {
    std::string name; // CP1251
    TIntegerList objects;
};

// A map object of class 8 or 22, in map order: the n-th belongs to line n of the area list.
struct AreaObject {
    int index = 0;       // position in the object list
    std::int32_t id = 0; // the object's ID
};

class TGazetteer {
public:
    // Loads the side files in their order (Stations, Areas, Houses, Segments, Routes,
    // StationsSt), replacing all content, and builds the lists. Never stops early: a file
    // that cannot be read leaves its part empty. Returns every problem met, in that order.
    std::vector<Error> load(const GazetteerPaths& paths);

    // Drops segment and route indices outside [0, objectCount) once the map has loaded
    // (called by the map pass). Returns one report per file that had any.
    std::vector<Error> dropIndicesOutside(int objectCount);

    void clear();

    // Renumbers every object index held here (stop objects, area objects, segments, routes)
    // after a change of the map's object list. A removed segment, route or stop object is
    // left out; a removed area object keeps its place (its line of the area list) with index
    // -1. Cheap when the change lies past every held index (markers added and removed at the
    // end of the list). A replaced list changes nothing: the side files are loaded again
    // with the map they belong to.
    void listChanged(const map::TListChange& change);

    const THouseStorage& houses() const { return houses_; }
    // Look-ups fill the storages' result arrays.
    TSegmentStorage& segments() {
        maxHeld_ = kUnknown;
        return segments_;
    }
    TSegmentStorage& routes() {
        maxHeld_ = kUnknown;
        return routes_;
    }
    const TSegmentStorage& segments() const { return segments_; }
    const TSegmentStorage& routes() const { return routes_; }
    const TStationsStorage& stations() const { return stations_; }

    const std::vector<StopEntry>& stopList() const { return stopList_; } // file order
    std::vector<StopEntry>& stopList() {                                 // for the map pass
        maxHeld_ = kUnknown;
        return stopList_;
    }
    const StringList& sortedStops() const { return sortedStops_; }
    const StringList& areaList() const { return areaList_; } // file order
    const StringList& sortedAreas() const { return sortedAreas_; }
    const StringList& streetList() const { return streetList_; } // sorted, case ignored
    const StringList& routeList() const { return routeList_; }   // route storage's keys
    const std::vector<AreaObject>& areaObjects() const { return areaObjects_; }
    std::vector<AreaObject>& areaObjects() { // for the map pass
        maxHeld_ = kUnknown;
        return areaObjects_;
    }

    // Position of the first entry equal to `name` without regard to case, or -1.
    int stopIndex(std::string_view name) const;
    int areaIndex(std::string_view name) const;

    // The street list's spelling of `street` when an entry equals it without regard to case,
    // else `street` unchanged.
    std::string canonicalStreet(std::string_view street) const;

    // The area list entry at the position of the first area object whose ID is `objectId`;
    // empty when there is none (or the area list is shorter).
    std::string areaNameOf(std::int32_t objectId) const;

private:
    static constexpr int kUnknown = -2;
    int maxHeld() const;

    THouseStorage houses_;
    TSegmentStorage segments_;
    TSegmentStorage routes_;
    TStationsStorage stations_;
    std::vector<StopEntry> stopList_;
    StringList sortedStops_;
    StringList areaList_;
    StringList sortedAreas_;
    StringList streetList_;
    StringList routeList_;
    std::vector<AreaObject> areaObjects_;
    // The largest object index held (-1 none), kUnknown after anything may have changed it.
    mutable int maxHeld_ = kUnknown;
};

} // namespace kalvor::gazetteer
