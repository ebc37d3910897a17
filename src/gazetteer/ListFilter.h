// SPDX-License-Identifier: MIT
#pragma once
// Filtering a list as the user types (the street, house, area, stop and route boxes), and
// the city-streets list that also serves as the criteria street box's drop-down. Texts CP1251;
// letter case by the Russian rules.
#include "gazetteer/TextListStorage.h"

#include <string_view>

namespace kalvor::gazetteer {

struct TFilteredList {
    StringList entries;
    // The first kept entry that begins with the text; -1 when none does (the box then takes
    // the first entry) or the text is empty.
    int selected = -1;
};

// An empty text gives the full content; otherwise the entries that contain the text anywhere
// (case ignored), in their order.
TFilteredList filterList(std::string_view text, const StringList& full);

// The city-streets list: every street whose name contains the text (case ignored), in
// street-list order; all of them for an empty text.
StringList streetsContaining(std::string_view text, const StringList& streets);

} // namespace kalvor::gazetteer
