// SPDX-License-Identifier: MIT
// Public transport: routes run along the grid in an L from one crossing to another; stops
// stand at the corner of a crossing, every second crossing of a route, and are shared by
// every route that stops at that crossing.
#include "city/Builder.h"
#include "platform/Cp1251.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace kalvor::edition {

void CityBuilder::layTransport() {
    std::map<int, int> stopAt; // crossing key -> stop index
    std::set<std::string> stopNames;
    auto crossing = [&](int i, int j) {
        return Point{xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(j)]};
    };
    auto streetNear = [&](int i, int j, bool vertical) {
        if (vertical)
            return vStreet[static_cast<std::size_t>(i)]
                          [static_cast<std::size_t>(std::min(j, size.rows - 1))];
        return hStreet[static_cast<std::size_t>(j)]
                      [static_cast<std::size_t>(std::min(i, size.cols - 1))];
    };
    auto stopFor = [&](int i, int j) {
        int key = i * (size.rows + 1) + j;
        auto it = stopAt.find(key);
        if (it != stopAt.end()) return it->second;
        const std::string& h = city.streets[static_cast<std::size_t>(streetNear(i, j, false))].name;
        const std::string& v = city.streets[static_cast<std::size_t>(streetNear(i, j, true))].name;
        std::string name = h;
        if (stopNames.count(name)) name = v;
        if (stopNames.count(name)) name = h + " / " + v;
        for (int k = 2; stopNames.count(name); ++k)
            name = h + " / " + v + " (" + std::to_string(k) + ")";
        stopNames.insert(name);
        Point c = crossing(i, j);
        city.stops.push_back({name, {c.x + 9, c.y + 9}, {}, kNoObject});
        int index = static_cast<int>(city.stops.size()) - 1;
        stopAt[key] = index;
        return index;
    };

    int numbers[3] = {0, 0, 0};
    const int minSpanX = std::max(1, size.cols / 3), minSpanY = std::max(1, size.rows / 3);
    for (int r = 0; r < size.routes; ++r) {
        Route route;
        route.kind = r * 10 < size.routes * 6   ? RouteKind::Bus
                     : r * 10 < size.routes * 8 ? RouteKind::Trolleybus
                                                : RouteKind::Tram;
        const char* kindName = route.kind == RouteKind::Bus          ? "Автобус"
                               : route.kind == RouteKind::Trolleybus ? "Троллейбус"
                                                                     : "Трамвай";
        route.name = cp1251::fromUtf8(std::string(kindName) + " № " +
                                      std::to_string(++numbers[static_cast<int>(route.kind)]));
        int i0, j0, i1, j1;
        do {
            i0 = rng.between(0, size.cols), j0 = rng.between(0, size.rows);
            i1 = rng.between(0, size.cols), j1 = rng.between(0, size.rows);
        } while (std::abs(i1 - i0) < minSpanX || std::abs(j1 - j0) < minSpanY);
        // The crossings of the route in travel order: along one line, then along the other.
        std::vector<std::pair<int, int>> path;
        bool horizontalFirst = rng.chance(0.5);
        int i = i0, j = j0;
        path.push_back({i, j});
        auto walk = [&](bool horizontal) {
            int& v = horizontal ? i : j;
            int target = horizontal ? i1 : j1;
            while (v != target) {
                v += v < target ? 1 : -1;
                path.push_back({i, j});
            }
        };
        walk(horizontalFirst);
        walk(!horizontalFirst);
        // Stops at every second crossing (every crossing in a small town) and at both ends.
        const std::size_t stride = size.cols < 10 ? 1 : 2;
        std::vector<std::size_t> at;
        for (std::size_t k = 0; k < path.size(); k += stride)
            at.push_back(k);
        if ((path.size() - 1) % stride != 0) at.push_back(path.size() - 1);
        for (std::size_t s = 0; s < at.size(); ++s) {
            route.stops.push_back(stopFor(path[at[s]].first, path[at[s]].second));
            if (s == 0) continue;
            RouteLeg leg;
            for (std::size_t k = at[s - 1]; k <= at[s]; ++k)
                leg.line.push_back(crossing(path[k].first, path[k].second));
            route.legs.push_back(std::move(leg));
        }
        city.routes.push_back(std::move(route));
    }
    for (int r = 0; r < static_cast<int>(city.routes.size()); ++r)
        for (int s : city.routes[static_cast<std::size_t>(r)].stops) {
            auto& routes = city.stops[static_cast<std::size_t>(s)].routes;
            if (routes.empty() || routes.back() != r) routes.push_back(r);
        }
}

} // namespace kalvor::edition
