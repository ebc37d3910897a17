// SPDX-License-Identifier: MIT
#pragma once
// What the map shows as selected, for the status bar's selection display. Replaced by every
// show operation of the address search and by clicks on the map. Texts CP1251.
#include <string>

namespace kalvor::gazetteer {

enum class SelectionKind { Building = 0, Street = 1, Stop = 2, Area = 4, Nothing = 5 };

struct TSelection {
    SelectionKind kind = SelectionKind::Nothing;
    std::string street;          // the building's first street, or the selected street
    std::string house;           // the building's first house number
    std::string street2, house2; // a corner building's other address (else empty)
    std::string stop;            // name of the selected stop
    std::string area;            // name of the selected area
    int located = -1;            // index of the map object last located by a click

    // Kind "nothing", every text empty; the located object stays.
    void clear() {
        kind = SelectionKind::Nothing;
        street.clear();
        house.clear();
        street2.clear();
        house2.clear();
        stop.clear();
        area.clear();
    }
};

} // namespace kalvor::gazetteer
