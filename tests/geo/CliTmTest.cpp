// SPDX-License-Identifier: MIT
// kalvor-cli tm: its output, its errors, and its agreement with GeographicLib's tools on
// random points (fixed seed) that the implementation was never tuned on.
#include "ReferenceTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace kalvor::test {
namespace {

// KALVOR_CLI_PATH comes from the build. The single quotes keep a path containing spaces as one
// word in the command line.
const std::string kCli = KALVOR_CLI_PATH;

// Every call runs the `tm` subcommand. `input`, empty by default, is fed to the tool's standard
// input.
ToolRun cli(const std::string& arguments, const std::string& input = {}) {
    return runTool("'" + kCli + "' tm " + arguments, input);
}

// Splits on newlines with getline, so a trailing newline adds no empty entry but blank lines in
// the middle are kept; "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string l; std::getline(s, l);)
        out.push_back(l);
    return out;
}

// Fixed-point text with a set number of decimals, 10 by default, so both tools read the same
// digits. fixed(51.5, 2) gives "51.50".
std::string fixed(double v, int decimals = 10) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Longitude 69 falls in zone floor((69 + 180) / 6) + 1 = 42, whose central meridian 6 × 42 − 183 =
// 69 gives the 500000 easting. Latitude −33 at longitude 20 falls in zone 34 south. The two
// warnings go to stderr and still exit 0.
TEST(CliTmTest, ForwardPrintsZoneAndFullPrecision) {
    auto run = cli("--forward 51 69");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("42N 500000 5649824.888", 0), 0u) << run.out;

    run = cli("--forward -33 20 --json");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\"zone\":34,\"hemisphere\":\"S\",\"easting\":"), std::string::npos)
        << run.out;

    run = cli("--forward 10 10 --lon0 0 --k0 0.9996");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("0236 Result will be distorted"), std::string::npos) << run.err;

    run = cli("--forward 10 1 --lon0 0 --k0 7");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("0248 Scale factor out of scope - corrected."), std::string::npos)
        << run.err;
}

// A numbered conversion error exits 1 with empty stdout. Longitude 75 is 6 degrees from zone 42's
// central meridian and is refused with 0225. Usage mistakes, such as a wrong count of numbers, a
// missing zone, both directions, or a non-number, exit 2 with some message.
TEST(CliTmTest, ErrorsAreNumberedMessagesAndUsageMistakesAreRefused) {
    auto run = cli("--forward 51 75 --zone 42");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("0225 Zone \"42\" out of scope"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    run = cli("--forward 86 0");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("0210 Latitude"), std::string::npos) << run.err;

    for (const char* bad :
         {"--forward 1", "--forward 1 2 3", "--inverse 500000 0", "--forward 1 2 --zone 61",
          "--forward 1 2 --zone x", "--forward 1 2 --zone 31 --lon0 3", "--forward --inverse 1 2",
          "--forward 1 nan", "--forward 1 2 --k0 abc"}) {
        run = cli(bad);
        EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.out;
        EXPECT_NE(run.err, "") << bad;
    }
}

TEST(CliTmTest, StandardInputGivesOneLinePerPointAndKeepsGoingPastErrors) {
    const auto run =
        cli("--forward --stdin", "51 69\n# a comment\n\n51,75\nnot numbers\n-33.5\t20\n");
    EXPECT_EQ(run.exitCode, 1);
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 4u) << run.out;
    EXPECT_EQ(out[0].rfind("42N ", 0), 0u);
    EXPECT_EQ(out[1].rfind("43N ", 0), 0u); // each point gets its own zone
    EXPECT_EQ(out[2], "error: line 5: expected two numbers");
    EXPECT_EQ(out[3].rfind("34S ", 0), 0u);
}

// --latch fixes zone 42 from the first point. Longitude 72 is 3 degrees out and still converts.
// Longitude 75 is 6 degrees out and becomes a JSON error line carrying number 225.
TEST(CliTmTest, LatchKeepsTheFirstPointsZone) {
    const auto run = cli("--forward --stdin --latch --json", "51 69\n51 72\n51 75\n");
    EXPECT_EQ(run.exitCode, 1);
    const auto out = lines(run.out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NE(out[1].find("\"zone\":42"), std::string::npos);
    EXPECT_EQ(out[2], "{\"error\":{\"number\":225,\"message\":\"0225 Zone \\\"42\\\" out of "
                      "scope\"}}");
}

// Inverting the forward result of 51, 69 gives exactly 0 seconds in DMS. Longitude −70.75 falls in
// zone floor(109.25 / 6) + 1 = 19, and the "S" suffix on the zone selects the southern hemisphere
// for the round trip.
TEST(CliTmTest, InverseInBothHemispheresAndAsDegreesMinutesSeconds) {
    auto run = cli("--inverse 500000 5649824.888255112 --zone 42 --dms");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "N 51\u00b00'0.000\" E 69\u00b00'0.000\"\n");

    const auto south = cli("--forward -33.25 -70.75");
    ASSERT_EQ(south.exitCode, 0);
    const auto grid = numbersPerLine(south.out).at(0);
    run = cli("--inverse " + fixed(grid.at(0)) + " " + fixed(grid.at(1)) + " --zone 19S");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto geo = numbersPerLine(run.out).at(0);
    EXPECT_NEAR(geo.at(0), -33.25, 1e-9);
    EXPECT_NEAR(geo.at(1), -70.75, 1e-9);
}

// UTM with the zone of each point, against GeoConvert. The points avoid the areas where this
// projection's zone exceptions differ from the usual ones.
TEST(CliTmTest, UtmForwardAgreesWithGeoConvert) {
    // The fixed seed makes the 300 points the same on every run. Draws inside the excluded area
    // are redrawn, so the count stays 300.
    if (!hasProgram("GeoConvert")) GTEST_SKIP() << "GeoConvert is not installed";
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> lat(-80, 84), lon(-180, 180);
    std::string input;
    int count = 0;
    while (count < 300) {
        const double la = lat(random), lo = lon(random);
        if (la > 54 && lo > -2 && lo < 43) continue;
        input += fixed(la) + " " + fixed(lo) + "\n";
        ++count;
    }
    // Each output line is "zone easting northing" in both tools. seriesTolerance(4) takes a
    // 4-degree offset from the central meridian, more than the 3-degree half width of a zone.
    const auto reference = runTool("GeoConvert -u -p 9", input);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const auto ours = cli("--forward --stdin", input);
    ASSERT_EQ(ours.exitCode, 0) << ours.out << ours.err;

    const auto refLines = lines(reference.out), ourLines = lines(ours.out);
    ASSERT_EQ(refLines.size(), ourLines.size());
    for (std::size_t i = 0; i < refLines.size(); ++i) {
        std::stringstream r(refLines[i]), o(ourLines[i]);
        std::string refZone, ourZone;
        double re, rn, oe, on;
        r >> refZone >> re >> rn;
        o >> ourZone >> oe >> on;
        // GeoConvert writes "33n", we write "33N".
        EXPECT_EQ(std::stoi(ourZone), std::stoi(refZone)) << refLines[i];
        EXPECT_EQ(std::tolower(ourZone.back()), refZone.back()) << refLines[i];
        EXPECT_LE(std::hypot(oe - re, on - rn), seriesTolerance(4)) << refLines[i];
    }
}

// A free Transverse Mercator up to 9 degrees out, forward and inverse, against the exact
// projection.
TEST(CliTmTest, TransverseMercatorAgreesWithTheExactProjection) {
    // Points lie within 9 degrees of longitude −62.5, and the allowed error grows with each
    // point's own offset. The inverse pass starts from the exact projection's grid rounded to 6
    // decimals.
    if (!hasProgram("TransverseMercatorProj")) GTEST_SKIP() << "not installed";
    std::mt19937 random(7041);
    std::uniform_real_distribution<double> lat(-84, 84), dlon(-9, 9);
    const double lon0 = -62.5;
    std::string input;
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 300; ++i) {
        points.emplace_back(lat(random), lon0 + dlon(random));
        input += fixed(points.back().first) + " " + fixed(points.back().second) + "\n";
    }
    const auto exact = runTool("TransverseMercatorProj -l -62.5 -k 0.9996 -p 10", input);
    ASSERT_EQ(exact.exitCode, 0) << exact.err;
    const auto ours = cli("--forward --stdin --lon0 -62.5 --k0 0.9996", input);
    ASSERT_EQ(ours.exitCode, 0) << ours.out;
    const auto e = numbersPerLine(exact.out), o = numbersPerLine(ours.out);
    // Both outputs must hold at least one row per point before rows are matched by index.
    ASSERT_GE(e.size(), points.size());
    ASSERT_GE(o.size(), points.size());

    std::string grid;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double tolerance = seriesTolerance(points[i].second - lon0);
        EXPECT_LE(std::hypot(o[i].at(0) - e[i][0], o[i].at(1) - e[i][1]), tolerance)
            << points[i].first << " " << points[i].second;
        grid += fixed(e[i][0], 6) + " " + fixed(e[i][1], 6) + "\n";
    }
    const auto back = cli("--inverse --stdin --lon0 -62.5 --k0 0.9996", grid);
    ASSERT_EQ(back.exitCode, 0) << back.out;
    const auto b = numbersPerLine(back.out);
    ASSERT_GE(b.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The grid was printed to micrometres: allow that on top of the series.
        const double tolerance = seriesTolerance(points[i].second - lon0) + 2e-6;
        EXPECT_LE(groundDistance(b[i].at(0), b[i].at(1), points[i].first, points[i].second),
                  tolerance)
            << points[i].first << " " << points[i].second;
    }
}

// UTM inverse in a fixed zone, north and south, of GeoConvert's grid values.
TEST(CliTmTest, UtmInverseAgreesWithGeoConvert) {
    if (!hasProgram("GeoConvert")) GTEST_SKIP() << "GeoConvert is not installed";
    std::mt19937 random(99);
    // Longitudes 12 to 18 lie inside zone 33, whose central meridian is 15. Southern latitudes are
    // scaled by 80/84, so they reach at most 80 degrees south.
    std::uniform_real_distribution<double> lat(0.01, 84), lon(12, 18);
    for (const bool south : {false, true}) {
        std::vector<std::pair<double, double>> points;
        std::string input;
        for (int i = 0; i < 100; ++i) {
            points.emplace_back(south ? -lat(random) * 80 / 84 : lat(random), lon(random));
            input += fixed(points.back().first) + " " + fixed(points.back().second) + "\n";
        }
        // "-z 33" forces zone 33 for every point. The grid is rewritten to 6 decimals, which is
        // why 2e-6 is added to the tolerance.
        const auto reference = runTool("GeoConvert -u -z 33 -p 6", input);
        ASSERT_EQ(reference.exitCode, 0) << reference.err;
        std::string grid;
        for (const auto& l : numbersPerLine(reference.out))
            grid += fixed(l.at(0), 6) + " " + fixed(l.at(1), 6) + "\n";
        const auto ours =
            cli(std::string("--inverse --stdin --zone ") + (south ? "33S" : "33"), grid);
        ASSERT_EQ(ours.exitCode, 0) << ours.out;
        const auto o = numbersPerLine(ours.out);
        ASSERT_EQ(o.size(), points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_LE(groundDistance(o[i].at(0), o[i].at(1), points[i].first, points[i].second),
                      seriesTolerance(4) + 2e-6)
                << points[i].first << " " << points[i].second;
        }
    }
}

} // namespace
} // namespace kalvor::test
