// SPDX-License-Identifier: MIT
#include "gps/NMEAFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kalvor::gps {
namespace {

// nmeaCoordinate returns radians, so expected degree values are scaled by this factor before
// comparing.
constexpr double kDeg = std::numbers::pi / 180.0;

// Accepted numbers are plain decimals: an optional sign, leading zeros and a bare leading dot are
// fine, but empty text, a comma decimal, a second dot, inf, nan, hex, exponents, leading blanks, a
// lone sign and trailing letters all give no value.
TEST(NMEAFields, NumbersAreStrictDecimals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"545.4", 545.4}, {"-33.9", -33.9}, {"08", 8.0},   {"+1.5", 1.5}, {".5", 0.5},
        {"", {}},         {"1,5", {}},      {"1.2.3", {}}, {"inf", {}},   {"nan", {}},
        {"0x10", {}},     {"1e3", {}},      {" 1", {}},    {"-", {}},     {"12a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nmeaFloat(c.text), c.value);
    }
    EXPECT_EQ(nmeaInteger("08"), 8);
    EXPECT_EQ(nmeaInteger("-3"), -3);
    EXPECT_FALSE(nmeaInteger("2.5"));
    EXPECT_FALSE(nmeaInteger(""));
    // Eleven digits lie outside a 32-bit int, and the expectation is no value rather than a
    // wrapped number.
    EXPECT_FALSE(nmeaInteger("99999999999"));
}

// The second argument is the degree limit, 90 for latitude and 180 for longitude. "4807.038"
// splits as 48 degrees plus 7.038 minutes, so 48 + 7.038/60 degrees, then converted to radians.
TEST(NMEAFields, CoordinatesAreDegreesAndMinutesInRadians) {
    EXPECT_NEAR(*nmeaCoordinate("4807.038", 90), (48 + 7.038 / 60) * kDeg, 1e-15);
    EXPECT_NEAR(*nmeaCoordinate("01131.000", 180), (11 + 31.0 / 60) * kDeg, 1e-15);
    EXPECT_NEAR(*nmeaCoordinate("00000.5", 180), 0.5 / 60 * kDeg, 1e-15);
    EXPECT_NEAR(*nmeaCoordinate("9000.000", 90), 90 * kDeg, 1e-15);
    // Each text is rejected for a different reason: no fraction, too few degree digits, a letter,
    // 60 minutes, just past 90, 181 past 180, a letter in the minutes, a sign.
    for (const char* bad : {"", "4807", "07.038", "48x7.038", "4860.000", "9000.001", "18100.0",
                            "4807.03x", "-4807.038"}) {
        SCOPED_TRACE(bad);
        // Only "18100.0" starts with '1', so it alone is checked against 180. The empty string
        // sees its terminating zero and gets 90.
        EXPECT_FALSE(nmeaCoordinate(bad, bad[0] == '1' ? 180 : 90));
    }
}

// One or two hex digits in either case are accepted. Three digits, non-hex, a blank or a sign give
// no value.
TEST(NMEAFields, ChecksumIsOneOrTwoHexDigits) {
    EXPECT_EQ(nmeaChecksum("47"), 0x47);
    EXPECT_EQ(nmeaChecksum("7d"), 0x7D);
    EXPECT_EQ(nmeaChecksum("A"), 0x0A);
    for (const char* bad : {"", "G1", "123", "4 ", "-1"})
        EXPECT_FALSE(nmeaChecksum(bad)) << bad;
}

} // namespace
} // namespace kalvor::gps
