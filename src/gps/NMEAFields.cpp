// SPDX-License-Identifier: MIT
#include "gps/NMEAFields.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace kalvor::gps {
namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// from_chars also takes "inf", "nan" and hexadecimal-looking forms; NMEA numbers are plain
// digits with at most one sign and one point.
bool plainDecimal(std::string_view s) {
    // A leading sign is skipped only for this check; a lone sign, a lone point or an empty field
    // has no digit and fails, while "5." and ".5" pass.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : s) {
        if (isDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}
} // namespace

std::optional<double> nmeaFloat(std::string_view field) {
    if (!plainDecimal(field)) return std::nullopt;
    // std::from_chars does not take a leading "+", so it is dropped only after the check has
    // accepted the text.
    if (field.front() == '+') field.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> nmeaInteger(std::string_view field) {
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test rejects "1.5", where from_chars stops at the point; an out-of-range value comes
    // back as an error code, so nothing wraps.
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

std::optional<double> nmeaCoordinate(std::string_view field, double maxDegrees) {
    const auto point = field.find('.');
    // At least three characters must precede the point: one or more degree digits and two minute
    // digits. Example "4807.038": point 4, degrees "48", minutes "07.038", 48 + 7.038/60 = 48.1173
    // degrees, about 0.8398 radians.
    if (point == std::string_view::npos || point < 3) return std::nullopt;
    const auto degreesText = field.substr(0, point - 2);
    const auto minutesText = field.substr(point - 2);
    // Degree text must be all digits, so no sign gets through and the result is never negative.
    for (char c : degreesText)
        if (!isDigit(c)) return std::nullopt;
    if (!isDigit(minutesText[0]) || !isDigit(minutesText[1])) return std::nullopt;
    const auto degrees = nmeaFloat(degreesText);
    const auto minutes = nmeaFloat(minutesText);
    if (!degrees || !minutes || *minutes >= 60.0) return std::nullopt;
    const double total = *degrees + *minutes / 60.0;
    // Exactly maxDegrees passes; "9000.5" gives 90.0083 and fails as a latitude.
    if (total > maxDegrees) return std::nullopt;
    return total * std::numbers::pi / 180.0;
}

std::optional<std::uint8_t> nmeaChecksum(std::string_view field) {
    // Two hex digits at most keep the value within 0..255, so the cast below loses nothing;
    // from_chars takes either letter case and no "0x" prefix.
    if (field.empty() || field.size() > 2) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

} // namespace kalvor::gps
