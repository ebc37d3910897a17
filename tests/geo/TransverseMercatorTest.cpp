// SPDX-License-Identifier: MIT
#include "GeoTestSupport.h"

#include "geo/KvException.h"
#include "geo/ProjectionTransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kalvor::geo {
namespace {

using namespace test;

TEST(TransverseMercatorTest, GridWindowOfWgs84) {
    TkvProjectionTransverseMercator tm;
    EXPECT_EQ(tm.GetCode(), "TMR");
    EXPECT_EQ(tm.GetName(), "Transverse Mercator");
    // The two window values are what Inverse later checks eastings and northings against.
    EXPECT_EQ(tm.GetDescriptor(), 143);
    // The quarter meridian (10001965.7293127 m) and the equator 90 degrees out.
    EXPECT_NEAR(tm.DeltaNorthing(), 10001965.7293127, 1e-6);
    EXPECT_NEAR(tm.DeltaEasting(), 18577793.66, 0.005);
    // Computing the window goes through a distorted conversion; it leaves no warning.
    EXPECT_EQ(tm.Warnings(), "");
}

// The parameters handed in, those expected after correction, and the warning text expected
// afterwards.
struct ClampCase {
    TkvProjectionParameters given;
    TkvProjectionParameters stored;
    const char* warning;
};

class ParameterClampTest : public ::testing::TestWithParam<ClampCase> {};

// False easting and northing are never corrected, so they must come back as given.
TEST_P(ParameterClampTest, CorrectsOutOfRangeParametersWithAWarning) {
    const auto& c = GetParam();
    TkvProjectionTransverseMercator tm;
    tm.SetParameters(0, c.given);
    EXPECT_EQ(tm.Warnings(), c.warning);
    EXPECT_DOUBLE_EQ(tm.Parameters().OriginLatitude, c.stored.OriginLatitude);
    EXPECT_DOUBLE_EQ(tm.Parameters().CentralMeridian, c.stored.CentralMeridian);
    EXPECT_DOUBLE_EQ(tm.Parameters().ScaleFactor, c.stored.ScaleFactor);
    EXPECT_EQ(tm.Parameters().FalseEasting, c.given.FalseEasting);
    EXPECT_EQ(tm.Parameters().FalseNorthing, c.given.FalseNorthing);
}

// Origin latitude is held to -pi/2..pi/2, central meridian to -pi..2pi and scale factor to 0.3..3;
// the bounds themselves pass without warning, as the second case shows, and e.g. 1.6 becomes pi/2
// and 6.3 becomes 2pi.
INSTANTIATE_TEST_SUITE_P(
    Clamps, ParameterClampTest,
    ::testing::Values(
        ClampCase{{0.5, 1, 7, 8, 0.9996}, {0.5, 1, 7, 8, 0.9996}, ""},
        ClampCase{{M_PI / 2, -M_PI, 0, 0, 0.3}, {M_PI / 2, -M_PI, 0, 0, 0.3}, ""},
        ClampCase{{1.6, 0, 0, 0, 1}, {M_PI / 2, 0, 0, 0, 1}, msg::OriginLatitudeCorrected},
        ClampCase{{-1.6, 0, 0, 0, 1}, {-M_PI / 2, 0, 0, 0, 1}, msg::OriginLatitudeCorrected},
        ClampCase{{0, -3.2, 0, 0, 1}, {0, -M_PI, 0, 0, 1}, msg::MeridianCorrected},
        ClampCase{{0, 6.3, 0, 0, 1}, {0, 2 * M_PI, 0, 0, 1}, msg::MeridianCorrected},
        ClampCase{{0, 0, 0, 0, 0.29}, {0, 0, 0, 0, 0.3}, msg::ScaleFactorCorrected},
        ClampCase{{0, 0, 0, 0, 3.5}, {0, 0, 0, 0, 3.0}, msg::ScaleFactorCorrected},
        // Several corrections: the text holds the last one.
        ClampCase{{2, 7, 0, 0, 9}, {M_PI / 2, 2 * M_PI, 0, 0, 3.0}, msg::ScaleFactorCorrected}));

TEST(TransverseMercatorTest, OriginAndFalseOriginShiftTheGrid) {
    TkvProjectionTransverseMercator tm;
    // Origin 30 N, central meridian 20 E, false easting 1000, false northing 2000, scale 0.5.
    tm.SetParameters(0, {30 * kDeg, 20 * kDeg, 1000, 2000, 0.5});
    const auto grid = tm.Forward({20 * kDeg, 50 * kDeg, 7.5});
    EXPECT_DOUBLE_EQ(grid.X, 1000);
    const long double arc = tm.MeridionalArc(50 * kDeg) - tm.MeridionalArc(30 * kDeg);
    // Northing is false northing plus scale times the meridional arc from the origin latitude; the
    // height of 7.5 passes through both ways unchanged.
    EXPECT_NEAR(grid.Y, 2000 + 0.5 * static_cast<double>(arc), 1e-8);
    EXPECT_EQ(grid.Z, 7.5);
    const auto back = tm.Inverse(grid);
    EXPECT_NEAR(back.X, 20 * kDeg, 1e-14);
    EXPECT_NEAR(back.Y, 50 * kDeg, 1e-14);
    EXPECT_EQ(back.Z, 7.5);
}

TEST(TransverseMercatorTest, CentralMeridianBeyond180DegreesWorksAsItsWestEquivalent) {
    TkvProjectionTransverseMercator east, west;
    east.SetParameters(0, {0, 357 * kDeg, 0, 0, 0.9996});
    west.SetParameters(0, {0, -3 * kDeg, 0, 0, 0.9996});
    // 357 degrees is stored as given and not folded to -3, yet projects the same as -3.
    EXPECT_DOUBLE_EQ(east.Parameters().CentralMeridian, 357 * kDeg);
    const auto a = east.Forward({-1 * kDeg, 45 * kDeg, 0});
    const auto b = west.Forward({-1 * kDeg, 45 * kDeg, 0});
    EXPECT_NEAR(a.X, b.X, 1e-8);
    EXPECT_NEAR(a.Y, b.Y, 1e-8);
}

TEST(TransverseMercatorTest, FarPointIsDistortedButConverted) {
    TkvProjectionTransverseMercator tm;
    const auto grid = tm.Forward({10 * kDeg, 45 * kDeg, 0});
    EXPECT_EQ(tm.Warnings(), msg::Distorted);
    EXPECT_GT(grid.X, 780000);
    // The inverse of a distorted grid point sets the same warning again.
    tm.Inverse(grid);
    EXPECT_EQ(tm.Warnings(), msg::Distorted);
}

TEST(TransverseMercatorTest, WarningsDescribeTheLastConversionOnly) {
    TkvProjectionTransverseMercator tm;
    tm.Forward({10 * kDeg, 45 * kDeg, 0});
    ASSERT_EQ(tm.Warnings(), msg::Distorted);
    // Each Forward, Inverse and SetParameters call starts with an empty warning, so only the
    // latest call's outcome is seen.
    tm.Forward({1 * kDeg, 45 * kDeg, 0});
    EXPECT_EQ(tm.Warnings(), "");
    tm.SetParameters(0, {0, 0, 0, 0, 5});
    ASSERT_EQ(tm.Warnings(), msg::ScaleFactorCorrected);
    tm.Inverse({1000, 1000, 0});
    EXPECT_EQ(tm.Warnings(), "");
}

TEST(TransverseMercatorTest, LatitudeBeyondThePoleIsCorrected) {
    TkvProjectionTransverseMercator tm;
    // 1.7 radians is past pi/2 and is moved to the pole, where easting is 0 and northing the
    // window's DeltaNorthing.
    const auto grid = tm.Forward({0.01, 1.7, 0});
    EXPECT_EQ(tm.Warnings(), msg::LatitudeCorrected);
    EXPECT_NEAR(grid.Y, tm.DeltaNorthing(), 1e-6);
    EXPECT_NEAR(grid.X, 0, 1e-6);
}

TEST(TransverseMercatorTest, LongitudeMoreThan90DegreesOutIsCorrected) {
    TkvProjectionTransverseMercator tm;
    tm.SetParameters(0, {0, 10 * kDeg, 0, 0, 1});
    const auto corrected = tm.Forward({110 * kDeg, 0, 0});
    // The longitude correction is reported first; the corrected point lies 90 degrees out,
    // so the distortion warning follows it and is the one kept.
    EXPECT_EQ(tm.Warnings(), msg::Distorted);
    // 110 E is 100 degrees from 10 E and is moved to 100 E, exactly 90 out, so both eastings are
    // equal.
    const auto edge = tm.Forward({100 * kDeg, 0, 0});
    EXPECT_EQ(corrected.X, edge.X);
    const auto west = tm.Forward({-95 * kDeg, 0, 0});
    // -95 is 105 degrees west of 10 E and is moved to -80, 90 degrees west, mirroring the east
    // edge.
    EXPECT_EQ(west.X, -edge.X);
}

// A central meridian near 180 degrees and a point just across it: the point is 4 degrees
// away, not 356, so the result is good and carries no warning.
TEST(TransverseMercatorTest, PointAcross180DegreesIsNotCalledDistorted) {
    TkvProjectionTransverseMercator near180, near0;
    near180.SetParameters(0, {0, 177 * kDeg, 0, 0, 0.9996});
    near0.SetParameters(0, {0, 0, 0, 0, 0.9996});
    // -179 - 177 = -356 is taken as +4, the same offset as 4 E from meridian 0.
    const auto a = near180.Forward({-179 * kDeg, 50 * kDeg, 0});
    EXPECT_EQ(near180.Warnings(), "");
    const auto b = near0.Forward({4 * kDeg, 50 * kDeg, 0});
    EXPECT_NEAR(a.X, b.X, 1e-6);
    EXPECT_NEAR(a.Y, b.Y, 1e-6);
}

TEST(TransverseMercatorTest, InverseRefusesValuesOutsideTheGridWindow) {
    TkvProjectionTransverseMercator tm;
    tm.SetParameters(0, {0, 0, 500000, 100, 1});
    const double eastEdge = 500000 + tm.DeltaEasting();
    const double northEdge = 100 + tm.DeltaNorthing();
    // The window edge itself is accepted; one metre past it on either side is refused.
    EXPECT_NO_THROW(tm.Inverse({eastEdge, 0, 0}));
    EXPECT_EQ(messageOf([&] {
                  tm.Inverse({eastEdge + 1, 0, 0});
              }),
              "0215 Easting " + RealText(eastEdge + 1) + " out of scope");
    EXPECT_EQ(messageOf([&] {
                  tm.Inverse({500000 - tm.DeltaEasting() - 1, 0, 0});
              }),
              "0215 Easting " + RealText(500000 - tm.DeltaEasting() - 1) + " out of scope");
    EXPECT_EQ(messageOf([&] {
                  tm.Inverse({500000, northEdge + 1, 0});
              }),
              "0216 Northing " + RealText(northEdge + 1) + " out of scope");
    // RealText prints -2e7 without exponent, as "-20000000".
    EXPECT_EQ(messageOf([&] {
                  tm.Inverse({500000, -2e7, 0});
              }),
              "0216 Northing -20000000 out of scope");
}

TEST(TransverseMercatorTest, NonFiniteCoordinatesAreErrorsNotNumbers) {
    TkvProjectionTransverseMercator tm;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and infinity fail the range checks, so they raise the usual out-of-scope errors, printed
    // as "nan" and "inf".
    EXPECT_EQ(messageOf([&] { tm.Forward({0, nan, 0}); }), "0210 Latitude nan out of scope");
    EXPECT_EQ(messageOf([&] { tm.Forward({INFINITY, 0, 0}); }), "0211 Longitude inf out of scope");
    EXPECT_EQ(messageOf([&] { tm.Inverse({nan, 0, 0}); }), "0215 Easting nan out of scope");
    EXPECT_EQ(messageOf([&] { tm.Inverse({0, nan, 0}); }), "0216 Northing nan out of scope");
}

TEST(TransverseMercatorTest, RoundTripWithinTheZone) {
    TkvProjectionTransverseMercator tm;
    tm.SetParameters(0, {0, 33 * kDeg, 500000, 0, 0.9996});
    for (double lat : {-79.0, -45.0, -0.5, 0.0, 12.5, 44.0, 63.0, 84.0}) {
        for (double dl : {-3.0, -1.0, 0.0, 0.25, 2.0, 3.0}) {
            const auto grid = tm.Forward({(33 + dl) * kDeg, lat * kDeg, 0});
            const auto back = tm.Inverse(grid);
            // 1e-11 radians is well under a millimetre on the ground, across 3 degrees either side
            // and latitudes from -79 to 84.
            EXPECT_NEAR(back.Y, lat * kDeg, 1e-11) << lat << " " << dl;
            EXPECT_NEAR(back.X, (33 + dl) * kDeg, 1e-11) << lat << " " << dl;
        }
    }
}

TEST(TransverseMercatorTest, InverseNearThePoleStaysOnTheGlobe) {
    TkvProjectionTransverseMercator tm;
    const auto geo = tm.Inverse({0, tm.DeltaNorthing(), 0});
    EXPECT_LE(geo.Y, M_PI / 2);
    // Rounding must not carry the latitude past pi/2.
    EXPECT_NEAR(geo.Y, M_PI / 2, 1e-9);
}

} // namespace
} // namespace kalvor::geo
