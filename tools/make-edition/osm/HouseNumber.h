// SPDX-License-Identifier: MIT
#pragma once
// The rule that turns an OSM house number (addr:housenumber) into the house texts of a coded
// address (CP1251, at most 12 bytes each, as the map record holds them):
//  1. The value is split at ";" and ",": the first number is the building's first address,
//     the second its second address ("12;14", "21,25"); blank parts are skipped and any
//     further part is left out (counted in `leftOut`).
//  2. Blanks are trimmed and runs of them become one; letters are lower-cased by Russian
//     rules ("100А" -> "100а"); slashes stay as written ("1/2", "9А/3" -> "9а/3").
//  3. A building part is written as a blank, "к" or "с" and its number: "13к1", "13 к 1",
//     "13 корп. 1", "13 корпус 1" -> "13 к1"; "9с2", "9 стр. 2", "9 строение 2" -> "9 с2".
//  4. A number longer than 12 bytes after this is not used (counted in `tooLong`); the
//     building keeps no address from it.
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::osm {

inline constexpr std::size_t kMaxHouseBytes = 12;

struct HouseNumbers {
    std::vector<std::string> houses; // CP1251; 0, 1 or 2 of them, first address first
    int tooLong = 0;                 // numbers left out for their length
    int leftOut = 0;                 // numbers past the second
};

HouseNumbers codeHouseNumber(std::string_view osmUtf8);

} // namespace kalvor::osm
