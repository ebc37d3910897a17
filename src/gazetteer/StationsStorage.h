// SPDX-License-Identifier: MIT
#pragma once
// TStationsStorage: StationsSt.kdb in memory, stop name -> the names of the routes serving
// it (CP1251, file order). Read-only after loading.
#include "gazetteer/HouseStorage.h"
#include "gazetteer/KeyedStorage.h"

namespace kalvor::gazetteer {

class TStationsStorage : public KeyedStorage<StringList> {
public:
    // Reads StationsSt.kdb, replacing the content; fails only when the file cannot be read.
    Result<LoadReport> load(const std::filesystem::path& path);

    // Fills `routes` with the stop's route names; empties it when the stop is unknown.
    bool routesOf(std::string_view stop, StringList& routes) const;

    // Empties `stops`, then adds, in file order, every stop whose route list names `route`
    // (case ignored) and which is not in `stops` yet (case ignored).
    void stopsOf(std::string_view route, StringList& stops) const;
};

} // namespace kalvor::gazetteer
