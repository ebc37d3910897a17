// SPDX-License-Identifier: MIT
// Streets of a real city: every way with "highway" and "name" adds its runs of resolved
// nodes, in the way's direction, as class-3 segments of the street of that name. Ways of
// one name (letter case ignored) make one street.
#include "osm/OsmCityBuilder.h"

namespace kalvor::osm {

void OsmCityBuilder::layStreets() {
    for (const auto& w : data.ways) {
        if (!w.tags.has("highway") || w.tags.get("name").empty()) continue;
        int shortRuns = 0;
        auto runs = resolvedRuns(w.nodes, points, &shortRuns);
        drop(drop::StreetPieceShort, shortRuns);
        if (runs.empty() && shortRuns == 0) {
            drop(drop::StreetWayUnresolved);
            continue;
        }
        if (runs.empty()) continue;
        const int street = streetOf(w.tags.get("name"));
        for (auto& run : runs)
            city.streets[static_cast<std::size_t>(street)].segments.push_back({std::move(run)});
    }
}

} // namespace kalvor::osm
