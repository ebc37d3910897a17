// SPDX-License-Identifier: MIT
#pragma once
// TStationsStorage: StationsSt.kdb in memory, stop name -> the names of the routes serving
// it (CP1251, file order). Read-only after loading.
#include "gazetteer/TextListStorage.h"

namespace kalvor::gazetteer {

class TStationsStorage : public TextListStorage {
public:
    // Fills `routes` with the stop's route names; empties it when the stop is unknown.
    bool routesOf(std::string_view stop, StringList& routes) const { return linesOf(stop, routes); }

    // Empties `stops`, then adds, in file order, every stop whose route list names `route`
    // (case ignored) and which is not in `stops` yet (case ignored).
    void stopsOf(std::string_view route, StringList& stops) const;
};

} // namespace kalvor::gazetteer
