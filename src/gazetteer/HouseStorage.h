// SPDX-License-Identifier: MIT
#pragma once
// THouseStorage: Houses.kdb in memory, street name -> the street's house numbers as written
// (CP1251, file order). A street may have no houses. Read-only after loading.
#include "gazetteer/KeyedStorage.h"

namespace kalvor::gazetteer {

using StringList = std::vector<std::string>;

class THouseStorage : public KeyedStorage<StringList> {
public:
    // Reads Houses.kdb, replacing the content; fails only when the file cannot be read.
    Result<LoadReport> load(const std::filesystem::path& path);

    // Fills `houses` with the street's house numbers in file order; empties it when the street
    // (compared without regard to case) is unknown. Returns whether the street is known.
    bool housesOf(std::string_view street, StringList& houses) const;
};

} // namespace kalvor::gazetteer
