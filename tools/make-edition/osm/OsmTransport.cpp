// SPDX-License-Identifier: MIT
// Stops and routes of a real city. A stop is a named node with highway=bus_stop,
// railway=tram_stop or public_transport=platform|stop_position inside the box; nodes of one
// name within 500 m of each other are one stop (the platform and the stop position of a
// stop, or its two sides), farther ones are numbered "Name (2)". A route relation keeps its
// stops in member order and, as its legs, the resolved runs of its member ways (a route is
// clipped to the box, so its legs no longer join stop to stop).
#include "osm/OsmCityBuilder.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kalvor::osm {
namespace {

bool isStop(const Tags& t) {
    const auto pt = t.get("public_transport");
    return t.get("highway") == "bus_stop" || t.get("railway") == "tram_stop" || pt == "platform" ||
           pt == "stop_position";
}

std::optional<edition::RouteKind> routeKindOf(std::string_view route) {
    if (route == "bus" || route == "share_taxi" || route == "minibus" || route == "coach")
        return edition::RouteKind::Bus;
    if (route == "trolleybus") return edition::RouteKind::Trolleybus;
    if (route == "tram") return edition::RouteKind::Tram;
    if (route == "train" || route == "light_rail" || route == "subway" || route == "monorail")
        return edition::RouteKind::Train;
    return std::nullopt;
}

// A name not yet in `used` (letter case ignored): the name itself, else "name (2)", ...
std::string uniqueName(const std::string& name, std::set<std::string>& used) {
    std::string candidate = name;
    for (int k = 2; used.count(cp1251::toUpper(candidate)); ++k)
        candidate = name + " (" + std::to_string(k) + ")";
    used.insert(cp1251::toUpper(candidate));
    return candidate;
}

} // namespace

void OsmCityBuilder::layTransport() {
    constexpr float kSameStop = 500; // metres
    std::map<OsmId, int> stopOfNode;
    std::multimap<std::string, int> stopsByKey; // upper-cased OSM name -> stops of that name
    std::set<std::string> usedStopNames;
    for (const auto& n : data.taggedNodes) {
        if (!isStop(n.tags)) continue;
        const std::string name = cp1251Text(n.tags.get("name"));
        if (name.empty()) {
            drop(drop::StopUnnamed);
            continue;
        }
        auto at = points.find(n.id);
        if (at == points.end() || !box.contains(n.at)) {
            drop(drop::StopOutsideBox);
            continue;
        }
        const std::string key = cp1251::toUpper(name);
        int stop = -1;
        for (auto [it, end] = stopsByKey.equal_range(key); it != end; ++it) {
            const auto& p = city.stops[static_cast<std::size_t>(it->second)].position;
            if (std::hypot(p.x - at->second.x, p.y - at->second.y) <= kSameStop) stop = it->second;
        }
        if (stop < 0) {
            city.stops.push_back({uniqueName(name, usedStopNames), at->second, {}});
            stop = static_cast<int>(city.stops.size()) - 1;
            stopsByKey.insert({key, stop});
        }
        stopOfNode[n.id] = stop;
    }

    std::set<std::string> usedRouteNames;
    for (const auto& r : data.relations) {
        if (r.tags.get("type") != "route") continue;
        const auto kind = routeKindOf(r.tags.get("route"));
        if (!kind) continue;
        edition::Route route;
        route.kind = *kind;
        for (const OsmMember& m : r.members) {
            if (m.type == 'n') {
                auto it = stopOfNode.find(m.ref);
                if (it != stopOfNode.end() && std::find(route.stops.begin(), route.stops.end(),
                                                        it->second) == route.stops.end())
                    route.stops.push_back(it->second);
            } else if (m.type == 'w' && m.role.find("platform") == std::string::npos) {
                auto way = waysById.find(m.ref);
                if (way == waysById.end()) continue;
                for (auto& run : resolvedRuns(way->second->nodes, points))
                    route.legs.push_back({std::move(run)});
            }
        }
        if (route.stops.empty() && route.legs.empty()) {
            drop(drop::RouteEmpty);
            continue;
        }
        std::string name = cp1251Text(r.tags.get("name"));
        if (name.empty()) name = cp1251Text(r.tags.get("ref"));
        if (name.empty()) name = std::to_string(r.id);
        route.name = uniqueName(name, usedRouteNames);
        city.routes.push_back(std::move(route));
    }
    for (int ri = 0; ri < static_cast<int>(city.routes.size()); ++ri)
        for (int s : city.routes[static_cast<std::size_t>(ri)].stops)
            city.stops[static_cast<std::size_t>(s)].routes.push_back(ri);
}

} // namespace kalvor::osm
