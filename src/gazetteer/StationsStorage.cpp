// SPDX-License-Identifier: MIT
#include "gazetteer/StationsStorage.h"

#include <algorithm>

namespace kalvor::gazetteer {

// Scans every stop record in storage order and keeps the stops whose route list names `route`.
// Both the route match and the check for a stop already collected ignore case, so `stops` holds
// each stop once.
void TStationsStorage::stopsOf(std::string_view route, StringList& stops) const {
    stops.clear();
    auto named = [](std::string_view name) {
        return [name](const std::string& s) { return cp1251::equalsNoCase(s, name); };
    };
    for (int i = 0; i < count(); ++i) {
        const StringList& routes = payloadAt(i);
        const std::string& stop = keys()[static_cast<std::size_t>(i)];
        if (std::none_of(routes.begin(), routes.end(), named(route))) continue;
        if (std::any_of(stops.begin(), stops.end(), named(stop))) continue;
        stops.push_back(stop);
    }
}

} // namespace kalvor::gazetteer
