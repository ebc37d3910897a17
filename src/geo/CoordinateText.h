// SPDX-License-Identifier: MIT
#pragma once
// Latitude and longitude as shown to people: hemisphere letter, degrees, minutes and seconds
// with three decimals, e.g. "N 61°15'3.250"" (the last character is the seconds sign).
// Seconds from 59.999 up carry into the minutes, and 60 minutes into the degrees, so
// 10.99999999 degrees shows as 11°0'0.000".
#include <string>

namespace kalvor::geo {

enum class TkvCoordinateKind { Latitude, Longitude };

// Text of an angle in radians; CP1251 (the degree sign is byte 176). "N"/"S" for a latitude,
// "E"/"W" for a longitude, the first of each when the angle is zero or more.
std::string CoordinateText(double radians, TkvCoordinateKind kind);

} // namespace kalvor::geo
