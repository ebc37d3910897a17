// SPDX-License-Identifier: MIT
#include "GeoTestSupport.h"

#include "geo/KvException.h"
#include "geo/ProjectionTransverseMercator.h"
#include "geo/ProjectionUTM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kalvor::geo {
namespace {

using namespace test;

TEST(UtmTest, OriginOfTheGlobeFallsInZone31) {
    TkvProjectionUTM utm;
    EXPECT_EQ(utm.GetCode(), "UTM");
    EXPECT_EQ(utm.GetName(), "Universal Transverse Mercator (UTM)");
    EXPECT_EQ(utm.GetDescriptor(), 64);
    // Zone 0 means none chosen yet; the first Forward picks it from the point.
    EXPECT_EQ(utm.Zone(), 0);
    const auto grid = utm.Forward({0, 0, 3});
    EXPECT_EQ(utm.Zone(), 31);
    // The origin lies on the west border of zone 31, 3 degrees west of its central meridian at 3
    // E, so easting is well below 500000.
    EXPECT_NEAR(grid.X, 166021.4431, 1e-4);
    EXPECT_EQ(grid.Y, 0);
    EXPECT_EQ(grid.Z, 3);
}

TEST(UtmTest, PointOnTheCentralMeridian) {
    TkvProjectionUTM utm;
    // 69 E is the central meridian of zone 42, so easting is exactly the false easting 500000.
    const auto grid = utm.Forward(geodetic(51, 69));
    EXPECT_EQ(utm.Zone(), 42);
    EXPECT_NEAR(grid.X, 500000, 1e-9);
    TkvProjectionTransverseMercator tm;
    EXPECT_NEAR(grid.Y, 0.9996 * static_cast<double>(tm.MeridionalArc(51 * kDeg)), 1e-8);
    EXPECT_NEAR(grid.Y, 5649824.888, 0.001);
}

TEST(UtmTest, TheFirstPointsZoneIsKept) {
    TkvProjectionUTM utm;
    utm.Forward(geodetic(51, 69));
    // 72 E is 3 degrees east of zone 42's meridian; at 75 E, 6 degrees out, Forward refuses the
    // point rather than switch zones.
    const auto inZone = utm.Forward(geodetic(51, 72));
    EXPECT_EQ(utm.Zone(), 42);
    EXPECT_GT(inZone.X, 700000);
    try {
        utm.Forward(geodetic(51, 75));
        FAIL() << "75E projected in zone 42";
    } catch (const EkvException& e) {
        EXPECT_STREQ(e.what(), "0225 Zone \"42\" out of scope");
        EXPECT_EQ(e.Number(), 225);
        EXPECT_EQ(e.IntArgument(), 42);
    }
    // A refused point leaves the kept zone as it was.
    EXPECT_EQ(utm.Zone(), 42);
}

TEST(UtmTest, ZoneCanBeSetAndReleasedExplicitly) {
    TkvProjectionUTM utm;
    utm.SetZone(33);
    const auto grid = utm.Forward(geodetic(60, 10));
    EXPECT_EQ(utm.Zone(), 33);
    // Zone 33's central meridian is 15 E, so 10 E lies west of it.
    EXPECT_LT(grid.X, 500000); // west of 15E
    utm.SetZone(0);
    utm.Forward(geodetic(60, 10));
    EXPECT_EQ(utm.Zone(), 32);
    // For UTM the first argument of SetParameters is the zone, checked like SetZone: values
    // outside 0..60 are refused and the zone already set stays.
    EXPECT_EQ(messageOf([&] { utm.SetParameters(61, {}); }), "0225 Zone \"61\" out of scope");
    EXPECT_EQ(messageOf([&] { utm.SetZone(-1); }), "0225 Zone \"-1\" out of scope");
    EXPECT_EQ(utm.Zone(), 32);
    EXPECT_NO_THROW(utm.SetZone(60));
}

struct ZoneCase {
    double lat, lon; // degrees
    int zone;
};

class ZoneChoiceTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneChoiceTest, ChoosesTheZoneOfTheFirstPoint) {
    const auto& c = GetParam();
    EXPECT_EQ(TkvProjectionUTM::ZoneFor(c.lon * kDeg, c.lat * kDeg), c.zone)
        << c.lat << " " << c.lon;
    TkvProjectionUTM utm;
    try {
        utm.Forward(geodetic(c.lat, c.lon));
    } catch (const EkvException& e) {
        // Forward can store the chosen zone and still refuse the point, so the zone is checked
        // after a caught zone error too.
        EXPECT_EQ(e.Number(), 225); // see PointAssignedByTheExceptionsCanFallOutsideItsZone
    }
    EXPECT_EQ(utm.Zone(), c.zone);
}

// 2.5 E, 56 N belongs to zone 32 by the exceptions, but lies 6.5 degrees west of its central
// meridian, which at that latitude is below the easting the zone accepts.
TEST(UtmTest, PointAssignedByTheExceptionsCanFallOutsideItsZone) {
    TkvProjectionUTM utm;
    // At 63.99 N the 6.5 degrees to zone 32's meridian are shorter on the grid, so the easting
    // clears the 100000 limit; SetZone(0) then releases zone 32 so the next point chooses afresh.
    EXPECT_EQ(utm.Forward(geodetic(64.01 - 0.02, 2.5)).X > 100000, true);
    utm.SetZone(0);
    try {
        utm.Forward(geodetic(56, 2.5));
        FAIL() << "no error";
    } catch (const EkvException& e) {
        EXPECT_STREQ(e.what(), "0225 Zone \"32\" out of scope");
    }
}

// The exception areas are those of this projection, and differ near their borders from the
// usual rule (which has 56..64 N, 3..12 E for zone 32 and 72..84 N with borders at 9, 21, 33
// and 42 E).
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneChoiceTest,
    ::testing::Values(
        // Six-degree zones from 180 W; a border point belongs to the zone east of it.
        ZoneCase{0, -180, 1}, ZoneCase{0, -177, 1}, ZoneCase{-40, -174, 2}, ZoneCase{10, -0.5, 30},
        ZoneCase{10, 0, 31}, ZoneCase{10, 6, 32}, ZoneCase{10, 5.999, 31}, ZoneCase{10, 179.9, 60},
        ZoneCase{10, 180, 1}, ZoneCase{10, 354, 30}, ZoneCase{10, 359.99, 30},
        // 55..64 N.
        ZoneCase{60, 10, 32}, ZoneCase{56, -0.5, 31}, ZoneCase{56, 2.5, 32}, ZoneCase{55.5, 5, 32},
        ZoneCase{63.9, 11.9, 32}, ZoneCase{54.99, 5, 31}, ZoneCase{64.01, 5, 31},
        ZoneCase{60, -1.01, 30}, ZoneCase{60, 12.01, 33},
        // Above 71 N.
        ZoneCase{75, 5, 31}, ZoneCase{75, 25, 35}, ZoneCase{71.5, -0.5, 31},
        ZoneCase{71.5, 8.5, 33}, ZoneCase{72, 20.5, 35}, ZoneCase{72, 32.5, 37},
        ZoneCase{72, 41.9, 37}, ZoneCase{72, 42.01, 38}, ZoneCase{70.99, 5, 31},
        ZoneCase{70.99, 10, 32}, ZoneCase{80, -1.01, 30}));

TEST(UtmTest, SouthernPointsGetTheSouthernFalseNorthing) {
    TkvProjectionUTM north, south;
    const auto n = north.Forward(geodetic(33, 20));
    const auto s = south.Forward(geodetic(-33, 20));
    EXPECT_EQ(north.Zone(), south.Zone());
    EXPECT_NEAR(s.X, n.X, 1e-9);
    // Southern points get a false northing of 10000000, mirroring the northern result about the
    // equator.
    EXPECT_NEAR(s.Y, 10000000 - n.Y, 1e-8);
}

TEST(UtmTest, ForwardRefusesPointsOutsideItsRange) {
    TkvProjectionUTM utm;
    // Latitudes are accepted from -80.5 to 84.5 degrees; 85 and -81 are refused.
    EXPECT_EQ(messageOf([&] { utm.Forward(geodetic(85, 0)); }),
              "0210 Latitude " + RealText(85 * kDeg) + " out of scope");
    EXPECT_EQ(messageOf([&] { utm.Forward(geodetic(-81, 0)); }),
              "0210 Latitude " + RealText(-81 * kDeg) + " out of scope");
    // -3.2 and 6.3 radians lie just outside -pi and 2pi.
    EXPECT_EQ(messageOf([&] { utm.Forward({-3.2, 0, 0}); }), "0211 Longitude -3.2 out of scope");
    EXPECT_EQ(messageOf([&] { utm.Forward({6.3, 0, 0}); }), "0211 Longitude 6.3 out of scope");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(messageOf([&] { utm.Forward({nan, 0, 0}); }), "0211 Longitude nan out of scope");
    EXPECT_EQ(messageOf([&] { utm.Forward({0, nan, 0}); }), "0210 Latitude nan out of scope");
    EXPECT_EQ(utm.Zone(), 0); // nothing was chosen from a refused point
    EXPECT_NO_THROW(utm.Forward(geodetic(84.5, 0)));
    EXPECT_NO_THROW(utm.Forward(geodetic(-80.5, 0)));
}

TEST(UtmTest, InverseOnTheCentralMeridianHasNoEastwardBias) {
    TkvProjectionUTM utm;
    const auto grid = utm.Forward(geodetic(51, 69));
    const auto back = utm.Inverse(grid);
    EXPECT_NEAR(back.X, 69 * kDeg, 1e-13);
    EXPECT_NEAR(back.Y, 51 * kDeg, 1e-13);
}

TEST(UtmTest, InverseRoundTripsForwardInBothHemispheres) {
    for (double lat : {-80.0, -33.0, -0.001, 0.0, 17.0, 52.5, 84.0}) {
        for (double lon : {-177.0, -60.5, 0.0, 13.0, 179.0}) {
            TkvProjectionUTM utm;
            const auto grid = utm.Forward(geodetic(lat, lon));
            // Inverse cannot tell the hemisphere from the northing alone, so it must be set before
            // the call; -0.001 counts as southern.
            utm.SetSouthernHemisphere(lat < 0);
            auto back = utm.Inverse(grid);
            // Longitudes may come back above pi, e.g. zone 1's 183 degree central meridian for
            // -177, so they are folded before comparing.
            if (back.X > M_PI) back.X -= 2 * M_PI;
            EXPECT_NEAR(back.Y, lat * kDeg, 1e-12) << lat << " " << lon;
            EXPECT_NEAR(back.X, lon * kDeg, 1e-12) << lat << " " << lon;
        }
    }
}

TEST(UtmTest, InverseRefusesValuesOutsideTheZone) {
    TkvProjectionUTM utm;
    utm.SetZone(42);
    // The zone window is easting 100000..900000 and northing 0..10000000; half a metre or one
    // metre outside is refused.
    EXPECT_EQ(messageOf([&] {
                  utm.Inverse({99999.5, 5e6, 0});
              }),
              "0215 Easting 99999.5 out of scope");
    EXPECT_EQ(messageOf([&] {
                  utm.Inverse({900001, 5e6, 0});
              }),
              "0215 Easting 900001 out of scope");
    EXPECT_EQ(messageOf([&] { utm.Inverse({500000, -1, 0}); }), "0216 Northing -1 out of scope");
    EXPECT_EQ(messageOf([&] {
                  utm.Inverse({500000, 10000000.5, 0});
              }),
              "0216 Northing 10000000.5 out of scope");
    // Ten thousand kilometres north of the equator is beyond 84.5 N.
    EXPECT_EQ(messageOf([&] {
                  // Inside the window but past the zone's latitude limit, the error names the zone
                  // instead of the coordinate.
                  utm.Inverse({500000, 9999999, 0});
              }),
              "0225 Zone \"42\" out of scope");
}

TEST(UtmTest, DistortionInAKeptZoneIsReportedAndThenCleared) {
    TkvProjectionUTM utm;
    utm.Forward(geodetic(80, 2)); // zone 31, central meridian 3 E
    ASSERT_EQ(utm.Zone(), 31);
    // 13 E is 10 degrees from the kept meridian at 3 E; it is converted with the distortion
    // warning and still lands inside the 900000 easting limit at 80 N.
    const auto far = utm.Forward(geodetic(80, 13));
    EXPECT_EQ(utm.Warnings(), msg::Distorted);
    EXPECT_LT(far.X, 900000);
    utm.Forward(geodetic(80, 4));
    EXPECT_EQ(utm.Warnings(), "");
}

TEST(UtmTest, CentralMeridians) {
    // The values follow (6 * zone + 177) mod 360 degrees: zone 31 gives 363 - 360 = 3, zone 1
    // gives 183, and zone 0 gives 177, the same as zone 60.
    EXPECT_DOUBLE_EQ(TkvProjectionUTM::CentralMeridianOf(31), 3 * kDeg);
    EXPECT_DOUBLE_EQ(TkvProjectionUTM::CentralMeridianOf(42), 69 * kDeg);
    EXPECT_DOUBLE_EQ(TkvProjectionUTM::CentralMeridianOf(60), 177 * kDeg);
    EXPECT_DOUBLE_EQ(TkvProjectionUTM::CentralMeridianOf(1), 183 * kDeg);
    EXPECT_DOUBLE_EQ(TkvProjectionUTM::CentralMeridianOf(30), 357 * kDeg);
    EXPECT_DOUBLE_EQ(TkvProjectionUTM::CentralMeridianOf(0), 177 * kDeg);
}

} // namespace
} // namespace kalvor::geo
