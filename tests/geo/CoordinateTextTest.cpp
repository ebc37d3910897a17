// SPDX-License-Identifier: MIT
#include "geo/CoordinateText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvor::geo {
namespace {

// `degrees` is turned into radians before formatting. `kind` picks N/S or E/W, and a negative
// value gives S or W.
struct TextCase {
    double degrees;
    TkvCoordinateKind kind;
    const char* expected; // CP1251: \xB0 is the degree sign
};

class CoordinateTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CoordinateTextTest, ShowsHemisphereDegreesMinutesSeconds) {
    const auto& c = GetParam();
    // CoordinateText takes radians, so each case converts its degrees here. The output is compared
    // byte for byte with the CP1251 text.
    EXPECT_EQ(CoordinateText(c.degrees * M_PI / 180, c.kind), c.expected) << c.degrees;
}

constexpr auto Lat = TkvCoordinateKind::Latitude;
constexpr auto Lon = TkvCoordinateKind::Longitude;

// Each literal is split right after \xB0 because a hex escape would otherwise take the following
// digits into the same character. The carry cases show that 59.9995 and 59.9992 seconds round up
// into the next minute while 59.998 is kept. At −179.999999999 the carry runs all the way to 180
// degrees.
INSTANTIATE_TEST_SUITE_P(Cases, CoordinateTextTest,
                         ::testing::Values(TextCase{61.25, Lat,
                                                    "N 61\xB0"
                                                    "15'0.000\""},
                                           TextCase{73.5, Lon,
                                                    "E 73\xB0"
                                                    "30'0.000\""},
                                           TextCase{61 + 15 / 60.0 + 3.25 / 3600, Lat,
                                                    "N 61\xB0"
                                                    "15'3.250\""},
                                           // Seconds close to 60 carry into the minutes, and the
                                           // minutes into the degrees.
                                           TextCase{10.99999999, Lat,
                                                    "N 11\xB0"
                                                    "0'0.000\""},
                                           TextCase{45 + 59 / 60.0 + 59.9995 / 3600, Lon,
                                                    "E 46\xB0"
                                                    "0'0.000\""},
                                           TextCase{12 + 29 / 60.0 + 59.9992 / 3600, Lat,
                                                    "N 12\xB0"
                                                    "30'0.000\""},
                                           TextCase{12 + 29 / 60.0 + 59.998 / 3600, Lat,
                                                    "N 12\xB0"
                                                    "29'59.998\""},
                                           TextCase{-33.5, Lat,
                                                    "S 33\xB0"
                                                    "30'0.000\""},
                                           TextCase{-0.5, Lon,
                                                    "W 0\xB0"
                                                    "30'0.000\""},
                                           TextCase{0.0, Lat,
                                                    "N 0\xB0"
                                                    "0'0.000\""},
                                           TextCase{0.0, Lon,
                                                    "E 0\xB0"
                                                    "0'0.000\""},
                                           TextCase{-179.999999999, Lon,
                                                    "W 180\xB0"
                                                    "0'0.000\""}));

} // namespace
} // namespace kalvor::geo
