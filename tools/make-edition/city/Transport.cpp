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
    auto kindName = [](RouteKind kind) {
        return kind == RouteKind::Bus          ? "Автобус"
               : kind == RouteKind::Trolleybus ? "Троллейбус"
                                               : "Трамвай";
    };
    auto named = [&](RouteKind kind) {
        Route route;
        route.kind = kind;
        route.name = cp1251::fromUtf8(std::string(kindName(kind)) + " № " +
                                      std::to_string(++numbers[static_cast<int>(kind)]));
        return route;
    };
    // Stops at the chosen crossings of a path and the legs between them.
    auto stopAlong = [&](Route& route, const std::vector<std::pair<int, int>>& path,
                         const std::vector<std::size_t>& at) {
        for (std::size_t s = 0; s < at.size(); ++s) {
            route.stops.push_back(stopFor(path[at[s]].first, path[at[s]].second));
            if (s == 0) continue;
            RouteLeg leg;
            for (std::size_t k = at[s - 1]; k <= at[s]; ++k)
                leg.line.push_back(crossing(path[k].first, path[k].second));
            route.legs.push_back(std::move(leg));
        }
    };
    // An L from one crossing to another: along one line, then along the other.
    auto lRoute = [&](Route& route, int i0, int j0, int i1, int j1, bool horizontalFirst) {
        std::vector<std::pair<int, int>> path;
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
        stopAlong(route, path, at);
    };

    const int minSpanX = std::max(1, size.cols / 3), minSpanY = std::max(1, size.rows / 3);
    for (int r = 0; r < size.routes; ++r) {
        Route route = named(r * 10 < size.routes * 6   ? RouteKind::Bus
                            : r * 10 < size.routes * 8 ? RouteKind::Trolleybus
                                                       : RouteKind::Tram);
        int i0, j0, i1, j1;
        do {
            i0 = rng.between(0, size.cols), j0 = rng.between(0, size.rows);
            i1 = rng.between(0, size.cols), j1 = rng.between(0, size.rows);
        } while (std::abs(i1 - i0) < minSpanX || std::abs(j1 - j0) < minSpanY);
        const bool horizontalFirst = rng.chance(0.5);
        lRoute(route, i0, j0, i1, j1, horizontalFirst);
        city.routes.push_back(std::move(route));
    }

    // A hub served by twelve routes (the stop balloon then wraps its route list): buses from
    // the first route's first crossing to the far corners, in turn, until twelve serve it.
    if (!city.routes.empty()) {
        const int hubStop = city.routes.front().stops.front();
        int hi = 0, hj = 0;
        for (const auto& [key, stop] : stopAt)
            if (stop == hubStop) hi = key / (size.rows + 1), hj = key % (size.rows + 1);
        auto serving = [&] {
            return std::count_if(city.routes.begin(), city.routes.end(), [&](const Route& r) {
                return std::find(r.stops.begin(), r.stops.end(), hubStop) != r.stops.end();
            });
        };
        const int corners[4][2] = {{0, 0}, {size.cols, 0}, {size.cols, size.rows}, {0, size.rows}};
        for (int k = 0; serving() < 12; ++k) {
            const int* c = corners[k % 4];
            if (c[0] == hi && c[1] == hj) c = corners[(k + 2) % 4];
            Route route = named(RouteKind::Bus);
            lRoute(route, hi, hj, c[0], c[1], k % 8 < 4);
            city.routes.push_back(std::move(route));
        }
    }
    // A loop round the first block, back to its first stop: its stop list (and the route's
    // index list in Routes.kdb) names that stop again at the end.
    if (size.cols >= 1 && size.rows >= 1) {
        Route loop = named(RouteKind::Trolleybus);
        const std::vector<std::pair<int, int>> path{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        stopAlong(loop, path, {0, 1, 2, 3, 4});
        city.routes.push_back(std::move(loop));
    }
    for (int r = 0; r < static_cast<int>(city.routes.size()); ++r)
        for (int s : city.routes[static_cast<std::size_t>(r)].stops) {
            auto& routes = city.stops[static_cast<std::size_t>(s)].routes;
            if (routes.empty() || routes.back() != r) routes.push_back(r);
        }
}

} // namespace kalvor::edition
