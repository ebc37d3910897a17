// SPDX-License-Identifier: MIT
#pragma once
// Writers of the four keyed side files (the plain name files are written by writeNameFile in
// TextLines.h). Every writer refuses what its reader would not give back unchanged: a key
// over 255 bytes, two keys equal without regard to case (the reader keeps only the first),
// an entry holding a line break, more than 65535 indices in one record.
#include "gazetteer/HouseStorage.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kalvor::gazetteer {

// Houses.kdb (street -> houses), StationsSt.kdb (stop -> routes).
struct NamedLines {
    std::string key;  // CP1251
    StringList lines; // CP1251; an empty list is written as an empty payload
};

// Segments.kdb (street -> object indices), Routes.kdb (route -> object indices).
struct NamedIndices {
    std::string key;                   // CP1251
    std::vector<std::int32_t> indices; // object-list positions, in the order given
};

Result<std::string> buildTextListFile(const std::vector<NamedLines>& records);
Status writeTextListFile(const std::filesystem::path& path, const std::vector<NamedLines>& records);

Result<std::string> buildIntListFile(const std::vector<NamedIndices>& records);
Status writeIntListFile(const std::filesystem::path& path,
                        const std::vector<NamedIndices>& records);

} // namespace kalvor::gazetteer
