// SPDX-License-Identifier: MIT
#pragma once
// A keyed storage whose payloads are text lists (Houses.kdb, StationsSt.kdb).
#include "gazetteer/KeyedStorage.h"

namespace kalvor::gazetteer {

using StringList = std::vector<std::string>;

class TextListStorage : public KeyedStorage<StringList> {
public:
    // Reads the file, replacing the content; fails only when the file cannot be read.
    Result<LoadReport> load(const std::filesystem::path& path);
    // The same for the bytes of a file called `name`.
    LoadReport loadBytes(std::string_view bytes, std::string_view name);

protected:
    // Fills `lines` with the key's entries in file order; empties it when the key (compared
    // without regard to case) is unknown. Returns whether the key is known.
    bool linesOf(std::string_view key, StringList& lines) const;
};

} // namespace kalvor::gazetteer
