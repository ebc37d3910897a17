// SPDX-License-Identifier: MIT
// kalvor-cli gps FILE [--zone Z] [--json] [--edition DIR]
// kalvor-cli gps --port DEVICE [--seconds S] [--baud INDEX] [--zone Z] [--json] [--edition DIR]
// Runs a receiver log (or a live port) through the GPS module's logic on the edition's map and
// prints every placement of the position marker, then the status bar's texts.
#include "CommandRegistry.h"

#include "app/EditionInfo.h"
#include "citymap/CityMapSetup.h"
#include "gps/ComPort.h"
#include "gps/GpsModule.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kalvor::cli {
namespace {

// Seventeen significant digits are enough for a double printed here to read back as the same
// value, so coordinates and offsets keep their full precision.
std::string full(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The marker's coordinates are floats, and nine significant digits are enough to read a float back
// unchanged. The value is widened to double only because printf's %g takes a double.
std::string stored(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// Puts the command name before the message and returns exit code 1, so callers can write "return
// fail(...)". Usage errors return 2 instead.
int fail(const std::string& message) {
    std::fprintf(stderr, "kalvor-cli gps: %s\n", message.c_str());
    return 1;
}

// Builds the whole document in a string stream and writes it once. Zone and offsets come from the
// module, not the edition, so a --zone override shows up here.
void printJson(gps::TGpsModule& module, const std::vector<gps::TGpsFix>& fixes) {
    std::ostringstream o;
    o << "{\"zone\":" << module.Utm().Zone() << ",\"offsetX\":" << full(module.Placement().OffsetX)
      << ",\"offsetY\":" << full(module.Placement().OffsetY) << ",\"placements\":[";
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const gps::TGpsFix& f = fixes[i];
        // A comma goes only between elements, so the array stays valid JSON for any count. With no
        // fixes it comes out as "[]".
        o << (i ? ",\n" : "\n") << "{\"lat\":" << full(f.LatitudeDeg)
          << ",\"lon\":" << full(f.LongitudeDeg) << ",\"easting\":" << full(f.Easting)
          << ",\"northing\":" << full(f.Northing) << ",\"x\":" << stored(f.X)
          << ",\"y\":" << stored(f.Y) << "}";
    }
    // The labels are the module's status texts as they stand after the last fix was handled.
    o << "],\n\"labels\":{\"latitude\":" << jsonString(module.LatitudeText())
      << ",\"longitude\":" << jsonString(module.LongitudeText())
      << ",\"speed\":" << jsonString(module.SpeedText()) << "}}\n";
    std::fputs(o.str().c_str(), stdout);
}

// Writes one line per placement, then a summary of zone, offsets and count, then the three status
// texts separated by two spaces.
void printText(gps::TGpsModule& module, const std::vector<gps::TGpsFix>& fixes) {
    for (const gps::TGpsFix& f : fixes)
        std::printf("marker at %s, %s: lat %.9f, lon %.9f, easting %.3f, northing %.3f\n",
                    stored(f.X).c_str(), stored(f.Y).c_str(), f.LatitudeDeg, f.LongitudeDeg,
                    f.Easting, f.Northing);
    std::printf("zone %d, offsets %s, %s; %zu placements\n", module.Utm().Zone(),
                full(module.Placement().OffsetX).c_str(), full(module.Placement().OffsetY).c_str(),
                fixes.size());
    std::printf("%s  %s  %s\n", module.LatitudeText().c_str(), module.LongitudeText().c_str(),
                module.SpeedText().c_str());
}

// Exit codes are 2 for usage, 1 for any failure and 0 otherwise. Options are checked and the log
// is read before the map is loaded. Placements are gathered through the module's callback, and
// printing happens only after input ends.
int runGps(const std::vector<std::string>& args) {
    // The options that carry a value are named here so that their values are not counted as the
    // FILE argument.
    const auto files = positional(args, {"--zone", "--edition", "--port", "--seconds", "--baud"});
    const std::string port = optionValue(args, "--port");
    // Without --port exactly one FILE is required, and with --port none is allowed. So both "gps"
    // alone and "gps log --port COM3" print the usage text.
    if (files.size() != (port.empty() ? 1u : 0u)) {
        std::fprintf(stderr, "Usage: kalvor-cli gps FILE [--zone Z] [--json]\n"
                             "       kalvor-cli gps --port DEVICE [--seconds S] [--zone Z] "
                             "[--json]\n");
        return 2;
    }
    const EditionInfo& e = editionInfo();
    // The placement starts from the edition's zone and offsets, and only the zone can be
    // overridden.
    gps::TGpsPlacement placement{e.utmZone, e.gpsOffsetX, e.gpsOffsetY};
    if (const std::string z = optionValue(args, "--zone"); !z.empty()) {
        const auto zone = parseNumber(z);
        // This rejects text that is not a number, values outside 1..60 and fractions. For example,
        // 33.5 fails because int(33.5) is 33, and 0 fails the range check.
        if (!zone || *zone < 1 || *zone > 60 || *zone != int(*zone))
            return fail("--zone must be a whole number from 1 to 60");
        placement.Zone = int(*zone);
    }
    // When --seconds is not given this stays empty, and live mode then runs until the port
    // deactivates.
    std::optional<double> seconds;
    if (const std::string s = optionValue(args, "--seconds"); !s.empty()) {
        seconds = parseNumber(s);
        if (!seconds || *seconds <= 0) return fail("--seconds must be a positive number");
    }
    std::string bytes;
    // The log is read whole and in binary before the costly map load, so a bad path fails early.
    // Binary mode hands every byte, including carriage returns, unchanged to the NMEA parser.
    if (port.empty()) {
        std::ifstream in(files[0], std::ios::binary);
        if (!in) return fail("cannot read '" + files[0] + "'");
        std::ostringstream content;
        content << in.rdbuf();
        bytes = content.str();
    }

    // The application object lives for the whole command, because the live branch runs its event
    // loop through QCoreApplication::exec.
    auto app = makeGuiApplication();
    gazetteer::TGazetteer gazetteer;
    render::TMapView mapView;
    citymap::TtrCityMap city(mapView);
    citymap::TMapSettings settings;
    const EditionPaths paths = editionPaths(args);
    // Loads the map from the database and the program's Data folder using the edition's scramble
    // key. On failure the first reported problem is shown, or a generic message if none was
    // reported.
    const auto loaded = citymap::LoadCityMap(
        city, gazetteer, {paths.database, paths.program / "Data", e.mapScrambleKey}, settings);
    if (!loaded.mapLoaded)
        return fail(loaded.problems.empty() ? "the map could not be loaded"
                                            : loaded.problems.front());
    mapView.Renderer().SuspendDrawing(); // nothing is shown: placements only
    mapView.Resize(800, 600);

    // In file mode the link stays null, and the bytes are fed straight to the module's NMEA parser
    // below.
    std::unique_ptr<gps::TkvSerialLink> link;
    if (!port.empty()) link = std::make_unique<gps::TkvComPort>();
    gps::TGpsModule module(std::move(link), placement);
    module.AttachMap(&city);
    module.Lock = false;
    std::vector<gps::TGpsFix> fixes;
    // Each placement is appended in the order the module reports it.
    module.OnPlacement = [&](const gps::TGpsFix& fix) {
        // Where the marker object really is, as stored on the map.
        gps::TGpsFix placed = fix;
        // A negative index means there is no marker object, and then the fix's own X and Y are
        // kept. Otherwise the coordinates are replaced by those stored on the map object's note.
        if (const int i = module.MarkerIndex(); i >= 0) {
            const auto* note = mapView.Map().Objects[std::size_t(i)].zametka();
            placed.X = note->X;
            placed.Y = note->Y;
        }
        fixes.push_back(placed);
    };

    if (port.empty()) {
        module.Nmea().Feed(bytes);
        // If the file does not end with a newline, this terminates its last sentence so that it
        // still gets parsed.
        module.Nmea().Feed('\n'); // the end of the file ends its last line
    } else {
        // The speed index is set before SwitchOn so that the port opens at that speed.
        if (const std::string b = optionValue(args, "--baud"); !b.empty()) {
            const auto index = parseNumber(b);
            if (!index) return fail("--baud must be an index 0..13 of the speed list");
            module.SetBaudRateIndex(int(*index));
        }
        module.Nmea().SetComPort(port);
        if (Status on = module.SwitchOn(); !on) return fail(on.error().message);
        // When the NMEA manager deactivates, for example because the port hung up, the event loop
        // ends.
        module.Nmea().OnDeactivate = [](gps::TkvNMEAManager&) { QCoreApplication::quit(); };
        // Seconds are turned into milliseconds, so 2.5 gives 2500.
        if (seconds) QTimer::singleShot(int(*seconds * 1000), [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        // The callback is cleared before SwitchOff, so any deactivation that switching off causes
        // does not ask the loop to quit again after it has already ended.
        module.Nmea().OnDeactivate = nullptr;
        module.SwitchOff();
    }
    if (hasFlag(args, "--json"))
        printJson(module, fixes);
    else
        printText(module, fixes);
    return 0;
}

// Registration runs during static initialisation, and the bool exists only to force that call.
const bool registered = registerCommand(
    {"gps",
     "gps FILE [--zone Z] [--json]   run a receiver log through the GPS module on the edition's "
     "map: every marker placement, then the status texts\n"
     "  gps --port DEVICE [--seconds S] [--baud INDEX] [--zone Z] [--json]   the same on a live "
     "port until it hangs up or S seconds pass",
     &runGps});

} // namespace
} // namespace kalvor::cli
