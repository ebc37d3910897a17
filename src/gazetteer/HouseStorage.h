// SPDX-License-Identifier: MIT
#pragma once
// THouseStorage: Houses.kdb in memory, street name -> the street's house numbers as written
// (CP1251, file order). A street may have no houses. Read-only after loading.
#include "gazetteer/TextListStorage.h"

namespace kalvor::gazetteer {

class THouseStorage : public TextListStorage {
public:
    // Fills `houses` with the street's house numbers in file order; empties it when the street
    // (compared without regard to case) is unknown. Returns whether the street is known.
    bool housesOf(std::string_view street, StringList& houses) const {
        return linesOf(street, houses);
    }
};

} // namespace kalvor::gazetteer
