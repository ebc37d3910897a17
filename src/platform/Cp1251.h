// SPDX-License-Identifier: MIT
#pragma once
// Code page 1251: every data file, both databases and every statement hold these bytes.
// Core code keeps data text as CP1251 std::string; this header converts at the edges.
// Plain C++: no Qt (the QString bridge is in Cp1251Qt.h).
#include <string>
#include <string_view>

namespace kalvor::cp1251 {

// The Unicode code point of a CP1251 byte. The byte 0x98, which the code page leaves
// undefined, maps to U+0098 (and back), so all 256 bytes round-trip.
char32_t toUnicode(unsigned char byte);

// The CP1251 byte of a code point, or '?' when the code page has no such character.
unsigned char fromUnicode(char32_t cp);
bool canEncode(char32_t cp);

// CP1251 bytes <-> UTF-8 text. Invalid UTF-8 sequences become '?'.
std::string toUtf8(std::string_view cp1251);
std::string fromUtf8(std::string_view utf8);

// Upper- and lower-casing by Russian rules: Latin A-Z, Cyrillic А-Я, Ё/ё and the other
// Cyrillic letters of the code page; every other byte stays as it is.
unsigned char toUpper(unsigned char byte);
unsigned char toLower(unsigned char byte);
std::string toUpper(std::string_view cp1251);
std::string toLower(std::string_view cp1251);

// Comparison without regard to letter case (by the rules above), as for dictionary keys.
bool equalsNoCase(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);

} // namespace kalvor::cp1251
