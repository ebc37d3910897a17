// SPDX-License-Identifier: MIT
// The GPS module end to end: real receiver logs written into a pseudo-terminal that the
// module opens as a port of "GPS.ExtraPorts". Expected points: GeoConvert -u -z 32
// (GeographicLib) on gpsd's last fix of each log (the .chk beside it).
#include "GpsTestWorld.h"
#include "TestData.h"
#include "gps/ComPort.h"
#include "gps/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kalvor::test {
namespace {

// The log is read as bytes; the appended newline ends a last line that has none, so that line is
// fed and counted too.
std::string readLog(const std::string& name) {
    std::ifstream in(sharedTestData() / "nmea/gpsd" / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str() + "\n";
}

// What one replay leaves behind: every placement, the final marker index, indicator and latitude
// text, and whether a marker existed before the first placement.
struct Replay {
    std::vector<gps::TGpsFix> fixes;
    int markerIndex = -1;
    int indicator = 0;
    std::string latitude;
    bool markerBeforeFirstFix = false;
};

Replay replay(const std::string& log) {
    // Declared first, so the pseudo-terminal outlives the module, which is destroyed before it.
    PseudoTerminal pty;
    EXPECT_FALSE(pty.path.empty()) << "openpty failed";
    GpsCity world;
    // The system lists no ports, so the pseudo-terminal from the extra ports is the only
    // candidate; opening is tested with the real port check.
    gps::TPortProbe probe{[] { return std::vector<std::string>{}; }, &gps::TkvComPort::CanOpen};
    // Zone 32 with zero offsets, so a placement's easting and northing are the map X and -Y.
    gps::TGpsModule module(std::make_unique<gps::TkvComPort>(), {32, 0, 0}, probe);
    module.AttachMap(&world.city);
    module.Settings().set("GPS.ExtraPorts", ConfigValue::text(pty.path));
    module.RefreshPorts();
    EXPECT_EQ(module.PortText(), pty.path);
    EXPECT_TRUE(module.SwitchOn());
    Replay r;
    // Registered after SwitchOn and before any data is sent, so no placement is missed.
    module.OnPlacement = [&](const gps::TGpsFix& fix) { r.fixes.push_back(fix); };
    int lines = 0;
    module.Nmea().OnNewLine = [&](gps::TkvNMEAManager&, const std::string&) {
        ++lines;
        // A marker shown before any placement would mean that a fix was drawn without being
        // reported.
        if (r.fixes.empty() && module.MarkerIndex() >= 0) r.markerBeforeFirstFix = true;
    };
    EXPECT_TRUE(pty.send(log));
    // Each newline is one line that OnNewLine must see; the wait below allows up to 30 seconds for
    // all of them.
    const int sent = int(std::count(log.begin(), log.end(), '\n'));
    EXPECT_TRUE(waitUntil([&] { return lines >= sent; }, std::chrono::seconds(30)))
        << lines << " of " << sent;
    r.markerIndex = module.MarkerIndex();
    r.indicator = module.Indicator();
    r.latitude = module.LatitudeText();
    if (r.markerIndex >= 0) {
        const auto* note = world.objects()[std::size_t(r.markerIndex)].zametka();
        // The marker is a float note, so it matches the last fix only to half a metre.
        EXPECT_NEAR(note->X, r.fixes.back().Easting, 0.5);
        EXPECT_NEAR(note->Y, -r.fixes.back().Northing, 0.5);
    }
    module.SwitchOff();
    return r;
}

TEST(GpsModuleOverPty, ReceiverLogsEndAtTheirLastFix) {
    struct Row {
        const char* log;
        // Expected coordinates to six decimals; the checks allow one millimetre.
        double easting, northing; // GeoConvert -u -z 32 -p 6
    } rows[] = {
        {"rgm3800.log", 698360.345667, 5348815.374170}, // zeroed quality-0 GGAs first
        {"rx210.log", 474484.837997, 5538954.164079},   // $GN talker
    };
    for (const Row& row : rows) {
        KALVOR_NEED_TESTDATA(std::string("nmea/gpsd/") + row.log);
        const Replay r = replay(readLog(row.log));
        ASSERT_FALSE(r.fixes.empty()) << row.log;
        EXPECT_FALSE(r.markerBeforeFirstFix) << row.log;
        for (const gps::TGpsFix& f : r.fixes) // never the zero position of a searching receiver
            EXPECT_GT(f.LatitudeDeg, 40) << row.log;
        EXPECT_NEAR(r.fixes.back().Easting, row.easting, 0.001) << row.log;
        EXPECT_NEAR(r.fixes.back().Northing, row.northing, 0.001) << row.log;
        EXPECT_GE(r.markerIndex, 0) << row.log;
        // Indicator 2 follows received fixes, and 1 follows a switched-on port that has none.
        EXPECT_EQ(r.indicator, 2) << row.log;
    }
}

TEST(GpsModuleOverPty, AReceiverThatNeverFixesShowsNoMarkerAndWaits) {
    KALVOR_NEED_TESTDATA("nmea/gpsd/tn200-all.log");
    const Replay r = replay(readLog("tn200-all.log"));
    EXPECT_TRUE(r.fixes.empty());
    EXPECT_EQ(r.markerIndex, -1);
    EXPECT_EQ(r.indicator, 1);
    // The latitude keeps its placeholder text when no fix ever arrives.
    EXPECT_EQ(r.latitude, "< широта >");
}

} // namespace
} // namespace kalvor::test
