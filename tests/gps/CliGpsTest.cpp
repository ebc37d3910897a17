// SPDX-License-Identifier: MIT
// kalvor-cli gps on a tiny generated edition: a real receiver log placed only at its fixes and
// ending at the last (GeoConvert -u -z 32 on gpsd's last fix), the same over a pseudo-terminal
// fed by "nmea --replay", and the generated demo drive staying on the town's streets.
#include "TempDir.h"
#include "TestData.h"
#include "app/EditionInfo.h"
#include "mapengine/render/MapView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include <sys/wait.h>

namespace kalvor::test {
namespace {

// Result of one shell command: the exit code, or -1 when the command could not be started or did
// not exit normally, plus everything it printed.
struct Output {
    int status = -1;
    std::string text;
};

// Runs the command through the shell and reads its output until end of file, so the call returns
// only after the command has finished.
Output run(const std::string& command) {
    Output out;
    // Standard error is sent into the same pipe, so the assertion messages that print out.text
    // show the tool's diagnostics as well.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.text.append(buf, n);
    const int status = ::pclose(pipe);
    // A child killed by a signal gives -1 rather than a code, so a crash never passes as success.
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// One placement from the --json output: the fix in degrees, its UTM easting and northing, and the
// map position x, y.
struct Placement {
    double lat, lon, easting, northing, x, y;
};

// Collects every placement object in order of appearance; an object whose keys are reordered or
// spaced differently is silently not matched.
std::vector<Placement> placements(const std::string& json) {
    // Each value is taken up to the next comma, and y up to the closing brace, then parsed by
    // std::stod, which throws if the text is not a number.
    static const std::regex one("\\{\"lat\":([^,]+),\"lon\":([^,]+),\"easting\":([^,]+),"
                                "\"northing\":([^,]+),\"x\":([^,]+),\"y\":([^}]+)\\}");
    std::vector<Placement> out;
    for (std::sregex_iterator it(json.begin(), json.end(), one), end; it != end; ++it) {
        const auto& m = *it;
        out.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                       std::stod(m[5]), std::stod(m[6])});
    }
    return out;
}

class CliGps : public ::testing::Test {
protected:
    // Builds one tiny edition for the whole suite; every test reads the same directory, so no test
    // may change it.
    static void SetUpTestSuite() {
        edition_ = new TempDir;
        const Output made = run(std::string(MAKE_EDITION) + " --preset tiny --out '" +
                                edition_->path().string() + "'");
        ASSERT_EQ(made.status, 0) << made.text;
    }
    static void TearDownTestSuite() {
        delete edition_;
        edition_ = nullptr;
    }
    // Puts --edition after the caller's arguments, with the edition path in single quotes so that
    // spaces in it survive the shell.
    static std::string cli(const std::string& arguments) {
        return std::string(KALVOR_CLI_PATH) + " " + arguments + " --edition '" +
               edition_->path().string() + "'";
    }
    static TempDir* edition_;
};
TempDir* CliGps::edition_ = nullptr;

// The last fix of rgm3800.log projected into zone 32, used as the expected final point by both the
// file test and the port test.
constexpr double kRgmEasting = 698360.345667, kRgmNorthing = 5348815.374170; // GeoConvert

TEST_F(CliGps, ALogIsPlacedOnlyAtItsFixesEndingAtTheLast) {
    KALVOR_NEED_TESTDATA("nmea/gpsd/rgm3800.log");
    const auto log = sharedTestData() / "nmea/gpsd/rgm3800.log";
    // The zone is forced to 32, the zone of the log's position; the output must echo it as
    // "zone":32.
    const Output out = run(cli("gps '" + log.string() + "' --zone 32 --json"));
    ASSERT_EQ(out.status, 0) << out.text;
    EXPECT_NE(out.text.find("\"zone\":32,"), std::string::npos);
    const auto p = placements(out.text);
    ASSERT_FALSE(p.empty()) << out.text;
    for (const Placement& q : p) // the zeroed positions of the search never place it
        EXPECT_NEAR(q.lat, 48.26, 0.05);
    EXPECT_NEAR(p.back().easting, kRgmEasting, 0.001);
    EXPECT_NEAR(p.back().northing, kRgmNorthing, 0.001);
    const EditionInfo& e = editionInfo();
    // The map position is the UTM point less the edition's GPS offsets, with the northing negated,
    // because the map's y axis points the other way; half a metre of tolerance allows for rounding
    // in the map.
    EXPECT_NEAR(p.back().x, kRgmEasting - e.gpsOffsetX, 0.5);
    EXPECT_NEAR(p.back().y, -(kRgmNorthing - e.gpsOffsetY), 0.5);
}

TEST_F(CliGps, APortFedByTheReplayEndsAtTheSameFix) {
    KALVOR_NEED_TESTDATA("nmea/gpsd/rgm3800.log");
    const auto log = sharedTestData() / "nmea/gpsd/rgm3800.log";
    FILE* replay = ::popen(
        (std::string(KALVOR_CLI_PATH) + " nmea --replay '" + log.string() + "' --speed 50").c_str(),
        "r");
    ASSERT_NE(replay, nullptr);
    char line[256] = {};
    // The replay's first output line is the path of the device it opened; fgets blocks until that
    // line arrives, so the port exists before gps tries to open it.
    ASSERT_NE(std::fgets(line, sizeof line, replay), nullptr);
    std::string device(line);
    // Trailing CR and LF are cut so that the path can be passed as an argument.
    device.erase(device.find_last_not_of("\r\n") + 1);
    ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;
    // --seconds 60 bounds the reading, so the test cannot hang if the replay stops early.
    const Output out = run(cli("gps --port " + device + " --zone 32 --json --seconds 60"));
    // pclose waits for the replay to finish and checks that it exited with status 0.
    EXPECT_EQ(::pclose(replay), 0);
    ASSERT_EQ(out.status, 0) << out.text;
    const auto p = placements(out.text);
    ASSERT_FALSE(p.empty()) << out.text;
    EXPECT_NEAR(p.back().easting, kRgmEasting, 0.001);
    EXPECT_NEAR(p.back().northing, kRgmNorthing, 0.001);
}

// Distance from (x, y) to the segment a-b.
double toSegment(double x, double y, map::TMapPoint a, map::TMapPoint b) {
    // len is the squared length of the segment; zero means a and b coincide.
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = dx * dx + dy * dy;
    // t is the projection of the point onto the line through a and b, as a fraction of the
    // segment; a degenerate segment uses t = 0, that is, the distance to a.
    double t = len > 0 ? ((x - a.X) * dx + (y - a.Y) * dy) / len : 0;
    // Clamping keeps the nearest point on the segment: for a = (0,0), b = (10,0) and the point
    // (15,3), t = 1.5 becomes 1 and the distance is hypot(5, 3) ≈ 5.83.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.X + t * dx), y - (a.Y + t * dy));
}

TEST_F(CliGps, TheDemoDriveStaysOnTheStreets) {
    // demo-drive.nmea is written by the edition generator in SetUpTestSuite.
    const auto drive = edition_->path() / "demo-drive.nmea";
    ASSERT_TRUE(std::filesystem::exists(drive));
    const Output out = run(cli("gps '" + drive.string() + "' --json"));
    ASSERT_EQ(out.status, 0) << out.text;
    const auto p = placements(out.text);
    // More than 20 placements are required, so a drive that is placed only once or twice cannot
    // pass.
    ASSERT_GT(p.size(), 20u) << out.text;

    render::TMapView view;
    const auto data =
        edition_->path() / std::string(editionInfo().dataSetFolderName) / "Database" / "Data.kdb";
    // The map database is loaded with the edition's scramble key so that the placements can be
    // compared with the real street geometry.
    ASSERT_TRUE(view.LoadFile(data, editionInfo().mapScrambleKey));
    for (const Placement& q : p) {
        // Starts far above any real distance; if there were no class-3 polylines at all, the
        // expectation below would fail for every placement.
        double nearest = 1e9;
        for (const auto& o : view.Map().Objects) {
            // Only class-3 objects count, and an object with fewer than two points has no segment
            // to measure.
            if (o.Class != 3) continue;
            const auto& pts = o.Points;
            for (std::size_t k = 1; k < pts.size(); ++k)
                nearest = std::min(nearest, toSegment(q.x, q.y, pts[k - 1], pts[k]));
        }
        // Each placement must lie within one map unit of some class-3 segment; the failure message
        // prints the stray point.
        EXPECT_LT(nearest, 1.0) << q.x << ", " << q.y;
    }
}

} // namespace
} // namespace kalvor::test
