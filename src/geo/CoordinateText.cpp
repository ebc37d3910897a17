// SPDX-License-Identifier: MIT
#include "geo/CoordinateText.h"

#include <charconv>
#include <cmath>

namespace kalvor::geo {
namespace {
constexpr double kPi = 3.14159265358979323846;

// Fixed-point text with the given decimals, independent of the locale.
std::string fixed(double value, int decimals) {
    // 64 bytes hold any of the values printed here; std::to_chars writes no terminator, so the
    // string ends at r.ptr.
    char buffer[64];
    auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}
} // namespace

std::string CoordinateText(double radians, TkvCoordinateKind kind) {
    // The magnitude in degrees is used; the sign shows only through the hemisphere letter.
    const double a = std::fabs(radians) * 180 / kPi;
    double d = std::trunc(a);
    const double mr = (a - d) * 60;
    double m = std::trunc(mr);
    double s = (mr - m) * 60;
    // Carrying stops the seconds from printing as 60.000: 10.99999999 degrees gives 59 minutes and
    // about 59.99996 seconds, so seconds go to 0, minutes to 60, then to 0, and degrees to 11.
    if (s >= 59.999) {
        s = 0;
        m += 1;
        if (m == 60) {
            m = 0;
            d += 1;
        }
    }
    const bool positive = radians >= 0;
    std::string text =
        kind == TkvCoordinateKind::Latitude ? (positive ? "N" : "S") : (positive ? "E" : "W");
    text += ' ';
    text += fixed(d, 0);
    // '\xB0' is the byte the header gives for the degree sign, so the text is CP1251, not UTF-8.
    text += '\xB0';
    text += fixed(m, 0);
    text += '\'';
    text += fixed(s, 3);
    text += '"';
    return text;
}

} // namespace kalvor::geo
