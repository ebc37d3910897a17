// SPDX-License-Identifier: MIT
#pragma once
// TTransportLocator: shows stops and routes on the city map and finds the stop nearest to an
// address. It shares the program's selection with the address locator (AddressLocator.h) and
// reaches the map only through TLocateMap.
//
// A shown route draws its line segments (class 24) and stop points (class 2) in blue, pens 5
// wide. Before the first change each object's own pen and brush are saved, once per object
// ID (a route may name an object twice, as a loop route names its first stop again), and
// removing the highlight writes exactly those back, found by ID so that a renumbered list
// cannot misapply them. Objects of other classes are never touched. The styles live in
// memory only; the map file is not changed.
//
// Holds the gazetteer, the map and the selection by reference: they must outlive it. Texts
// are CP1251 (messages UTF-8). Single-threaded.
#include "gazetteer/Balloon.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/LocateMap.h"
#include "gazetteer/Selection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kalvor::gazetteer {

// What the window does for the transport search; each may be left empty.
struct TTransportEvents {
    std::function<void()> ShowMapTab;                     // after a successful show
    std::function<void()> SelectionChanged;               // refresh the selection display
    std::function<void(const std::string& utf8)> Message; // a message box (no nearest stop)
};

// What a nearest-stop search found.
struct TNearestStop {
    int building = -1;   // object index of the building at the address, -1: none
    int object = -1;     // object index of the nearest stop point, -1: none
    int stop = -1;       // the stop's line in the stop list, -1: none (no extension record)
    StringList routes;   // routes through this stop object (StationsSt.kdb order)
    TBalloon balloon;    // empty when none was shown
    std::string message; // UTF-8, empty when none was shown
};

// The three-line message for an address whose nearest stop cannot be found.
std::string noNearestStopMessage(std::string_view street, std::string_view house);

class TTransportLocator {
public:
    TTransportLocator(TGazetteer& gazetteer, TLocateMap& map, TSelection& selection)
        : gazetteer_(gazetteer), map_(&map), selection_(selection) {}
    // Shows on another map from now on; a route still shown there is forgotten unrestored
    // (call RemoveRouteHighlight first while the old map lives).
    void SetMap(TLocateMap& map);

    TTransportEvents Events;

    // Selects the stop's first map object, blinks all of them and centres them; selection
    // (stop, kind 2). A stop unknown or without map objects changes nothing: false.
    bool ShowStop(std::string_view stop);
    // Highlights the route's objects (replacing a route shown before) and centres them
    // without zooming in. An unknown route highlights nothing but counts as shown.
    bool ShowRoute(std::string_view route);
    // Gives the shown route's objects their own pens and brushes back and redraws the map.
    // Nothing when no route is shown.
    void RemoveRouteHighlight();
    bool RouteShown() const { return shown_; }
    const std::string& ShownRoute() const { return route_; }
    // Whether the object with this ID carries the route highlight.
    bool Highlighted(std::uint32_t id) const { return saved_.count(id) != 0; }

    // Finds the stop point nearest to the building at the address (centre to centre, single
    // precision, the earlier object among equals), selects, centres and blinks it; with
    // `balloon` and an extension record on the stop, shows the stop balloon and makes the
    // stop the selection. The message is shown only when there is no building at the
    // address or no stop point on the map.
    TNearestStop ShowNearestStop(std::string_view street, std::string_view house, bool balloon);

private:
    void changed();
    void mapTab();

    struct TStyle {
        map::TORXMapPen pen;
        map::TORXMapBrush brush;
    };

    TGazetteer& gazetteer_;
    TLocateMap* map_;
    TSelection& selection_;
    bool shown_ = false;
    std::string route_;
    std::map<std::uint32_t, TStyle> saved_; // object ID -> own style before the highlight
};

} // namespace kalvor::gazetteer
