// SPDX-License-Identifier: MIT
#pragma once
// The building fields of a map object's 51-byte extension record (class 1 objects):
//
//   offset 2   2  purpose code: a length byte (1) and one CP1251 character
//   offset 4  31  description: short string, at most 30 characters
//   offset 35  2  area number, unsigned 16-bit little-endian, a line of Areas.kdb (0 = none)
//   offset 39 12  postcode: short string, at most 11 characters (an advertising
//                 structure's owner code)
//
// A record may be shorter at run time: a field that does not fit is empty (0). A length byte
// beyond its field's capacity is cut to the capacity. Texts stay CP1251.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kalvor::gazetteer {

struct TBuildingExtra {
    char purpose = 0; // the purpose code's character, 0 when the length byte is not 1
    std::string description;
    std::uint16_t area = 0;
    std::string postcode; // or owner code

    static TBuildingExtra parse(std::span<const std::uint8_t> record);
    // The 51-byte record with these fields (byte 0, the kind, is 1; texts cut to their
    // capacity); the bytes not named above are 0.
    std::vector<std::uint8_t> encode() const;
};

// Storey count of a building of `height` world units (the stored single): height / 3.2
// rounded to the nearest integer, halves to even; 0 for a flat or negative height.
int floorsOf(float height);

// The purpose text (UTF-8) of a purpose code, empty for a code with no purpose line.
const char* purposeText(char code);

} // namespace kalvor::gazetteer
