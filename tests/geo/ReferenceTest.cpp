// SPDX-License-Identifier: MIT
// The projection series against independent references: GeographicLib's exact Transverse
// Mercator (TransverseMercatorProj), Karney's test points and Snyder's worked examples.
#include "ReferenceTool.h"
#include "TestData.h"

#include "geo/Geodesy.h"
#include "geo/KvException.h"
#include "geo/ProjectionTransverseMercator.h"
#include "geo/ProjectionUTM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace kalvor::geo {
namespace {

using test::groundDistance;
using test::seriesTolerance;

constexpr double kDeg = M_PI / 180;

// The tool name must be a string literal, because it is joined to " is not installed" by literal
// concatenation; the test is skipped when no folder on PATH holds it.
#define SKIP_WITHOUT(tool)                                                                         \
    if (!test::hasProgram(tool)) GTEST_SKIP() << tool " is not installed"

// A table over latitudes 0..84 (and a few southern ones) and up to 9 degrees either side of
// the central meridian; forward results must match the exact projection, and the inverse of
// the exact grid values must give back the point, within what the series allows.
TEST(ReferenceTest, TransverseMercatorAgreesWithTheExactProjection) {
    SKIP_WITHOUT("TransverseMercatorProj");
    struct Point {
        double lat, dlon;
    };
    std::vector<Point> points;
    std::string input;
    // Each input line is latitude then absolute longitude, 27 + dlon, so the tool's central
    // meridian of 27 puts the point dlon degrees out; e.g. dlon -6 gives "40.000000 21.000000".
    for (double lat : {0.0, 3.0, 10.0, 17.5, 25.0, 33.0, 40.0, 47.0, 52.0, 60.0, 66.5, 72.0, 78.0,
                       84.0, -5.0, -38.0, -79.0}) {
        for (double dlon : {0.0, 0.5, -1.0, 2.0, 3.0, -4.0, 5.0, -6.0, 7.5, 9.0, -9.0}) {
            points.push_back({lat, dlon});
            input += std::to_string(lat) + " " + std::to_string(27 + dlon) + "\n";
        }
    }
    // The central meridian and scale factor given to the tool match the SetParameters call below,
    // so both sides project the same points.
    const auto run = test::runTool("TransverseMercatorProj -l 27 -k 0.9996 -p 10", input);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto exact = test::numbersPerLine(run.out);
    // Output lines are matched to points by index, so there must be at least one line for every
    // point sent.
    ASSERT_GE(exact.size(), points.size());

    TkvProjectionTransverseMercator tm;
    // Origin latitude 0 and no false easting or northing, so the grid values can be compared
    // directly with the tool's.
    tm.SetParameters(0, {0, 27 * kDeg, 0, 0, 0.9996});
    double worst[3] = {0, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        const double tolerance = seriesTolerance(p.dlon);
        const auto grid = tm.Forward({(27 + p.dlon) * kDeg, p.lat * kDeg, 0});
        // Planar distance in metres between the series result and the exact grid point.
        const double forwardError = std::hypot(grid.X - exact[i][0], grid.Y - exact[i][1]);
        EXPECT_LE(forwardError, tolerance) << "forward " << p.lat << " " << p.dlon;

        const auto geo = tm.Inverse({exact[i][0], exact[i][1], 0});
        // The inverse result is radians with X as longitude and Y as latitude; it is turned back
        // to degrees and measured as ground metres against the input point.
        const double inverseError = groundDistance(geo.Y / kDeg, geo.X / kDeg, p.lat, 27 + p.dlon);
        EXPECT_LE(inverseError, tolerance) << "inverse " << p.lat << " " << p.dlon;
        // The bands follow seriesTolerance: |dlon| up to 4 goes to 0, up to 6 to 1, anything
        // further to 2; e.g. -6 lands in band 1, 7.5 in band 2.
        auto& band = worst[std::fabs(p.dlon) <= 4 ? 0 : std::fabs(p.dlon) <= 6 ? 1 : 2];
        band = std::max({band, forwardError, inverseError});
    }
    // This only reports; the EXPECTs above decide whether the test passes.
    std::printf("worst difference from the exact projection: %.2e m within 4 deg, %.2e m "
                "within 6 deg, %.2e m within 9 deg\n",
                worst[0], worst[1], worst[2]);
}

// Karney's points (exact to 0.1 pm) that lie within 9 degrees of the central meridian.
TEST(ReferenceTest, KarneysTestPointsNearTheCentralMeridian) {
    KALVOR_NEED_TESTDATA("projection/geographiclib/TMcoords-first24.dat");
    std::ifstream file(test::sharedTestData() / "projection/geographiclib/TMcoords-first24.dat");
    TkvProjectionTransverseMercator tm;
    // With central meridian 0 the file's longitude is also the distance from the central meridian
    // that seriesTolerance takes.
    tm.SetParameters(0, {0, 0, 0, 0, 0.9996});
    int used = 0;
    double lat, lon, x, y, gamma, k;
    while (file >> lat >> lon >> x >> y >> gamma >> k) {
        // Only points more than 9 degrees east are left out; seriesTolerance uses the absolute
        // value, so any western point is judged by its distance.
        if (lon > 9) continue;
        ++used;
        const auto grid = tm.Forward({lon * kDeg, lat * kDeg, 0});
        EXPECT_LE(std::hypot(grid.X - x, grid.Y - y), seriesTolerance(lon)) << lat << " " << lon;
        const auto geo = tm.Inverse({x, y, 0});
        EXPECT_LE(groundDistance(geo.Y / kDeg, geo.X / kDeg, lat, lon), seriesTolerance(lon));
    }
    // A missing or unreadable file would let the loop run zero times; requiring three points keeps
    // that from passing.
    EXPECT_GE(used, 3);
}

// GeographicLib's own pole test: the quarter meridian, forward and back.
TEST(ReferenceTest, PoleOfTheToolTests) {
    KALVOR_NEED_TESTDATA("projection/geographiclib/tool-tests.tsv");
    std::ifstream file(test::sharedTestData() / "projection/geographiclib/tool-tests.tsv");
    std::string line;
    double quarterMeridian = 0;
    // Each line is split on tabs; the fourth column of the matching row holds the tool's output,
    // whose first line's second number is taken as the pole's northing.
    while (std::getline(file, line)) {
        std::vector<std::string> cols;
        std::stringstream s(line);
        for (std::string c; std::getline(s, c, '\t');)
            cols.push_back(c);
        if (cols.size() > 3 && cols[0] == "TransverseMercatorProj2")
            quarterMeridian = test::numbersPerLine(cols[3])[0].at(1);
    }
    // quarterMeridian stays 0 when no row matched, so this also proves the row was found.
    ASSERT_GT(quarterMeridian, 1e7);
    TkvProjectionTransverseMercator tm;
    // At the pole every longitude maps to easting 0, so 75 degrees tests that the longitude drops
    // out.
    const auto grid = tm.Forward({75 * kDeg, 90 * kDeg, 0});
    EXPECT_NEAR(grid.X, 0, 1e-6);
    EXPECT_NEAR(grid.Y, quarterMeridian, 1e-6);
    EXPECT_NEAR(tm.DeltaNorthing(), quarterMeridian, 1e-6);
    const auto geo = tm.Inverse({0, tm.DeltaNorthing(), 0});
    EXPECT_NEAR(geo.Y, M_PI / 2, 1e-12);
}

// Snyder's worked examples (sphere and Clarke 1866), compared to the digits he printed.
TEST(ReferenceTest, SnydersWorkedExamples) {
    KALVOR_NEED_TESTDATA("projection/snyder/tm-worked-examples.tsv");
    std::ifstream file(test::sharedTestData() / "projection/snyder/tm-worked-examples.tsv");

    // key=value pairs of a column, with the number of decimals each value was printed with.
    struct Value {
        double v;
        int decimals;
    };
    // Words without '=' and values where strtod reads nothing are skipped; decimals counts digits
    // from the dot to where strtod stopped, e.g. "x=127106.5" gives 1 and "k0=1" gives 0.
    auto pairs = [](const std::string& text) {
        std::map<std::string, Value> out;
        std::stringstream words(text);
        for (std::string w; words >> w;) {
            const auto eq = w.find('=');
            if (eq == std::string::npos) continue;
            const std::string number = w.substr(eq + 1);
            char* end = nullptr;
            const double v = std::strtod(number.c_str(), &end);
            if (end == number.c_str()) continue;
            const auto dot = number.find('.');
            const int decimals =
                dot == std::string::npos ? 0 : static_cast<int>(end - number.c_str() - dot - 1);
            out[w.substr(0, eq)] = {v, decimals};
        }
        return out;
    };
    auto near = [](double actual, const Value& printed, double margin) {
        // Half a unit of the last printed digit plus the margin: a value printed with 2 decimals
        // is accepted within 0.005 + margin.
        return std::fabs(actual - printed.v) <= 0.5 * std::pow(10.0, -printed.decimals) + margin;
    };

    // Kept across rows: a row that gives "a" registers the ellipsoid, and later ellipsoid rows
    // without it reuse that datum; before any such row the datum is empty and the assert below
    // stops the test.
    std::shared_ptr<const TkvDatum> clarke;
    int checked = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> c;
        std::stringstream s(line);
        for (std::string col; std::getline(s, col, '\t');)
            c.push_back(col);
        ASSERT_GE(c.size(), 6u) << line;
        auto ell = pairs(c[2]), par = pairs(c[3]), in = pairs(c[4]), out = pairs(c[5]);

        std::shared_ptr<const TkvDatum> datum;
        const bool sphere = ell.count("R") > 0;
        // Metres on the ellipsoid; the sphere has radius 1, so its margin is tiny.
        const double margin = sphere ? 1e-9 : 0.001, northMargin = sphere ? 1e-9 : 0.005;
        if (sphere) {
            // Infinite inverse flattening registers a sphere of radius R.
            kvEllipsoids().Register("SNYDER-S", "sphere", "", ell["R"].v,
                                    std::numeric_limits<long double>::infinity());
            datum = kvDatums().Register(0, "SNYDER-S", "sphere", "", "SNYDER-S");
        } else {
            if (ell.count("a")) {
                // e2 = 2f - f*f, so 1 - e2 = (1 - f)^2 and f = 1 - sqrt(1 - e2); e.g. e2 0.0199
                // gives sqrt(0.9801) = 0.99 and f = 0.01.
                const double f = 1 - std::sqrt(1 - ell["e2"].v);
                kvEllipsoids().Register("SNYDER-C", "Clarke 1866", "", ell["a"].v, 1 / f);
                clarke = kvDatums().Register(0, "SNYDER-C", "Clarke 1866", "", "SNYDER-C");
            }
            datum = clarke;
        }
        ASSERT_TRUE(datum) << line;
        const std::string label = c[0] + " " + c[1];

        if (c[0] == "utm") {
            TkvProjectionUTM utm;
            utm.SetDatum(datum);
            // Fixing the zone keeps Forward from choosing one from the point.
            utm.SetZone(18);
            const auto grid = utm.Forward({in["lon"].v * kDeg, in["lat"].v * kDeg, 0});
            EXPECT_TRUE(near(grid.X, out["E"], margin)) << label << " " << grid.X;
            EXPECT_TRUE(near(grid.Y, out["N"], northMargin)) << label << " " << grid.Y;
            ++checked;
            continue;
        }
        TkvProjectionTransverseMercator tm;
        tm.SetDatum(datum);
        // The row gives lat0, lon0 and k0 in degrees and plain scale; false easting and northing
        // stay 0.
        tm.SetParameters(0, {par["lat0"].v * kDeg, par["lon0"].v * kDeg, 0, 0, par["k0"].v});
        if (c[1] == "forward") {
            const auto grid = tm.Forward({in["lon"].v * kDeg, in["lat"].v * kDeg, 0});
            // Snyder rounds the ellipsoid's northing from a slightly different flattening.
            EXPECT_TRUE(near(grid.X, out["x"], margin)) << label << " " << grid.X;
            EXPECT_TRUE(near(grid.Y, out["y"], northMargin)) << label << " " << grid.Y;
        } else {
            const auto geo = tm.Inverse({in["x"].v, in["y"].v, 0});
            // On the ellipsoid Snyder works from intermediates rounded to seven digits; his
            // latitude is 4e-7 degrees (4 cm) off the exact inverse of his inputs.
            const double latMargin = sphere ? 1e-8 : 5e-7;
            EXPECT_TRUE(near(geo.Y / kDeg, out["lat"], latMargin)) << label << " " << geo.Y / kDeg;
            if (out.count("lon")) {
                EXPECT_TRUE(near(geo.X / kDeg, out["lon"], 1e-8)) << label << " " << geo.X / kDeg;
            }
        }
        ++checked;
    }
    // Rows that never reach a check, such as ones commented out, change this count.
    EXPECT_EQ(checked, 5);
}

} // namespace
} // namespace kalvor::geo
