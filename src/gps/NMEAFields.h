// SPDX-License-Identifier: MIT
#pragma once
// Conversions of single NMEA 0183 fields. Every function is strict: the whole field must be
// consumed, and an empty or malformed field gives an empty optional, never a guess.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvor::gps {

// A finite decimal number with "." as separator ("545.4", "-33.9", "08"). NMEA fields never
// carry a decimal comma: the comma separates fields.
std::optional<double> nmeaFloat(std::string_view field);

// A whole decimal number, optionally signed ("08", "-3"); "1.5" and "" fail.
std::optional<std::int32_t> nmeaInteger(std::string_view field);

// Degrees and decimal minutes, "ddmm.mmmm" or "dddmm.mmmm", to radians (always positive; the
// hemisphere field gives the sign). Fails without a ".", without degree digits, with minutes
// of 60 or more, or with more than `maxDegrees` degrees (90 for latitude, 180 for longitude).
std::optional<double> nmeaCoordinate(std::string_view field, double maxDegrees);

// The checksum after "*": one or two hexadecimal digits; fails otherwise.
std::optional<std::uint8_t> nmeaChecksum(std::string_view field);

} // namespace kalvor::gps
