// SPDX-License-Identifier: MIT
// kalvor-cli nmea FILE [--check-crc] [--json]: feeds a receiver log through the NMEA parser and
// prints every event and the final receiver state. Lines starting with "#" are comments.
#include "CommandRegistry.h"
#include "NmeaReplay.h"

#include "gps/NMEAManager.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kalvor::cli {
namespace {
using namespace kalvor::gps;

// Receiver text is ASCII; anything else (binary noise) is shown as \xNN so output stays UTF-8.
std::string printable(const std::string& bytes) {
    // Each byte from 0x20 to 0x7E is kept as is. Every other byte becomes a four-character escape,
    // including tab, carriage return and each byte of a multibyte UTF-8 sequence: a stray 0x0D
    // prints as \x0D.
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// Fixed-point text with the given count of decimals, e.g. number(1.5, 3) gives "1.500" and
// number(-0.25, 1) gives "-0.2" or "-0.3" as printf rounds.
std::string number(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// An empty optional becomes the JSON literal null. Integral types print with no decimals, so an
// optional<int> of 7 gives "7", while a double of 1.25 at the default 3 decimals gives "1.250".
template <class T> std::string jsonNumber(const std::optional<T>& v, int decimals = 3) {
    if (!v) return "null";
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(*v);
    } else {
        return number(*v, decimals);
    }
}

// Like jsonNumber, but an absent value reads "unknown" and the default is one decimal for the text
// report, e.g. an HDOP of 0.94 prints as "0.9".
template <class T> std::string textNumber(const std::optional<T>& v, int decimals = 1) {
    return v ? jsonNumber(v, decimals) : std::string("unknown");
}

// The receiver state holds latitude and longitude in radians; converting pi gives 180.
double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Only the values 2 and 1 have names; every other value, 0 included, prints as "none".
const char* fixTypeName(std::uint8_t t) {
    return t == 2 ? "3D" : t == 1 ? "2D" : "none";
}

// One parser callback, kept in order of arrival so both printers can replay the run after parsing.
// isSentence tells which callback made it and decides whether params and result carry anything.
struct Event {
    // The file's own line number, counting skipped comment lines, so each event points back to its
    // place in the file.
    int line = 0;
    bool isSentence = false;
    std::string text; // the raw line, or the sentence name
    std::vector<std::string> params;
    TkvNMEAResult result = nrSuccess;
};

// Totals of a run. lines counts new-line callbacks. results counts sentences per result and is
// indexed by the TkvNMEAResult value itself.
struct Run {
    std::vector<Event> events;
    int lines = 0;
    int results[4] = {0, 0, 0, 0};
};

// Both callbacks are installed before any byte is fed, since they are what fill the run. They
// capture run and lineNumber by reference, so lineNumber has to be advanced before each Feed for
// the events to carry the right line.
Run feedFile(const std::string& bytes, TkvNMEAManager& nmea) {
    Run run;
    int lineNumber = 0;
    nmea.OnNewLine = [&](TkvNMEAManager&, const std::string& line) {
        ++run.lines;
        run.events.push_back({lineNumber, false, line, {}, nrSuccess});
    };
    nmea.OnMessageNMEA = [&](TkvNMEAManager&, const std::string& name,
                             const std::vector<std::string>& params, TkvNMEAResult result) {
        ++run.results[result];
        run.events.push_back({lineNumber, true, name, params, result});
    };
    std::size_t pos = 0;
    // Splits on '\n' only. A final line without a newline ends at the end of the buffer, and pos
    // then steps past it to end the loop. An empty line still counts a line number and is fed as
    // an empty view plus '\n'.
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        ++lineNumber;
        // Only a '#' in the very first byte marks a comment. Such lines are never fed, so they
        // raise no callbacks and no events, yet they still advance lineNumber.
        if (bytes[pos] != '#') {
            nmea.Feed(std::string_view(bytes).substr(pos, end - pos));
            nmea.Feed('\n'); // the end of the file ends its last line
        }
        pos = end + 1;
    }
    return run;
}

void printText(const std::string& file, const Run& run, const TkvNMEAManager& nmea) {
    // Events print in arrival order, each prefixed by the file line it came from.
    for (const auto& e : run.events) {
        if (e.isSentence) {
            std::printf("%d: sentence %s %s\n", e.line, printable(e.text).c_str(),
                        nmeaResultName(e.result));
        } else {
            std::printf("%d: line %s\n", e.line, printable(e.text).c_str());
        }
    }
    const auto& s = nmea.State();
    std::printf("\nFile: %s\n", file.c_str());
    std::printf("Lines: %d; sentences: %d success, %d error-struct, %d error-crc, %d no-fix\n",
                run.lines, run.results[nrSuccess], run.results[nrErrorStruct],
                run.results[nrErrorCRC], run.results[nrNoFix]);
    // Without a position, "none" is printed instead of coordinates, so a missing fix never shows
    // as 0, 0.
    if (s.HasPosition) {
        std::printf("Position: %s %s (degrees, north and east positive)\n",
                    number(degrees(s.Latitude), 9).c_str(),
                    number(degrees(s.Longitude), 9).c_str());
    } else {
        std::printf("Position: none\n");
    }
    // RMCStatus 0 is shown as valid and any other value as void.
    std::printf("Fix: quality %d (GGA), type %s (GSA), RMC %s\n", s.FixQuality,
                fixTypeName(s.FixType), s.RMCStatus == 0 ? "valid" : "void");
    // Satellite IDs are joined with commas, e.g. "05", "12" and "24" give "05,12,24"; an empty
    // list leaves the brackets empty.
    std::string used;
    for (const auto& u : s.UsedSatellites)
        used += (used.empty() ? "" : ",") + u;
    std::printf("Satellites in use: %s [%s]\n", textNumber(s.SatelliteCount).c_str(), used.c_str());
    std::printf("HDOP %s, PDOP %s, VDOP %s\n", textNumber(s.HDOP).c_str(),
                textNumber(s.PDOP).c_str(), textNumber(s.VDOP).c_str());
    std::printf("Altitude: %s %s; geoid separation: %s %s\n", textNumber(s.Altitude).c_str(),
                printable(s.AltitudeUnit).c_str(), textNumber(s.GeoidSeparation).c_str(),
                printable(s.GeoidSeparationUnit).c_str());
    std::printf("Speed: %s km/h; course: %s degrees\n", textNumber(s.Speed, 2).c_str(),
                textNumber(s.Course, 2).c_str());
    // The %-Ns formats pad each value to its header column. A longer value pushes the rest of its
    // row right rather than being cut.
    const auto& sky = nmea.Satellites();
    std::printf("Satellites in view: %d\n", sky.SatellitesInView);
    std::printf("  talker PRN  elevation azimuth SNR\n");
    for (const auto& sat : sky.Satellites()) {
        std::printf("  %-6s %-4s %-9s %-7s %s\n", printable(sat.Talker).c_str(),
                    printable(sat.Number).c_str(), textNumber(sat.Elevation).c_str(),
                    textNumber(sat.Azimuth).c_str(), textNumber(sat.SNR).c_str());
    }
}

// The whole document is built in memory and written with one fputs at the end. All data text
// passes through printable first, so jsonString only ever sees ASCII, and a \xNN escape comes out
// as \\xNN in the JSON.
void printJson(const std::string& file, bool checkCrc, const Run& run, const TkvNMEAManager& nmea) {
    std::ostringstream o;
    o << "{\"file\":" << jsonString(printable(file))
      << ",\"check_crc\":" << (checkCrc ? "true" : "false") << ",\"events\":[";
    // first drives the separators, with no comma before the first element, so an empty event list
    // gives "[" followed directly by "\n]".
    bool first = true;
    for (const auto& e : run.events) {
        o << (first ? "" : ",") << "\n{\"line\":" << e.line;
        first = false;
        if (!e.isSentence) {
            o << ",\"event\":\"newline\",\"text\":" << jsonString(printable(e.text)) << "}";
            continue;
        }
        o << ",\"event\":\"message\",\"name\":" << jsonString(printable(e.text)) << ",\"result\":\""
          << nmeaResultName(e.result) << "\",\"params\":[";
        for (std::size_t i = 0; i < e.params.size(); ++i)
            o << (i ? "," : "") << jsonString(printable(e.params[i]));
        o << "]}";
    }
    const auto& s = nmea.State();
    o << "\n],\"summary\":{\"lines\":" << run.lines << ",\"success\":" << run.results[nrSuccess]
      << ",\"error_struct\":" << run.results[nrErrorStruct]
      << ",\"error_crc\":" << run.results[nrErrorCRC] << ",\"no_fix\":" << run.results[nrNoFix]
      << "},\n\"state\":{\"position\":";
    if (s.HasPosition) {
        o << "{\"lat\":" << number(degrees(s.Latitude), 9)
          << ",\"lon\":" << number(degrees(s.Longitude), 9) << "}";
    } else {
        o << "null";
    }
    // int() makes the stream print a number even when FixQuality is a character-sized type.
    // SelectionMode prints as automatic when nonzero, manual when zero.
    o << ",\"fix_quality\":" << int(s.FixQuality) << ",\"fix_type\":\"" << fixTypeName(s.FixType)
      << "\",\"selection_mode\":\"" << (s.SelectionMode ? "automatic" : "manual")
      << "\",\"rmc_status\":\"" << (s.RMCStatus == 0 ? "valid" : "void")
      << "\",\"satellite_count\":" << jsonNumber(s.SatelliteCount) << ",\"used_satellites\":[";
    for (std::size_t i = 0; i < s.UsedSatellites.size(); ++i)
        o << (i ? "," : "") << jsonString(printable(s.UsedSatellites[i]));
    o << "],\"hdop\":" << jsonNumber(s.HDOP) << ",\"pdop\":" << jsonNumber(s.PDOP)
      << ",\"vdop\":" << jsonNumber(s.VDOP) << ",\"altitude\":" << jsonNumber(s.Altitude)
      << ",\"altitude_unit\":" << jsonString(printable(s.AltitudeUnit))
      << ",\"geoid_separation\":" << jsonNumber(s.GeoidSeparation)
      << ",\"dgps_age\":" << jsonNumber(s.DGPSAge)
      << ",\"dgps_station\":" << jsonString(printable(s.DGPSStation))
      << ",\"speed_kmh\":" << jsonNumber(s.Speed) << ",\"course\":" << jsonNumber(s.Course);
    const auto& sky = nmea.Satellites();
    // first is reset so the satellite array starts without a leading comma, like the event array.
    o << ",\"satellites_in_view\":" << sky.SatellitesInView << ",\"satellites\":[";
    first = true;
    for (const auto& sat : sky.Satellites()) {
        o << (first ? "" : ",") << "{\"talker\":" << jsonString(printable(sat.Talker))
          << ",\"prn\":" << jsonString(printable(sat.Number))
          << ",\"elevation\":" << jsonNumber(sat.Elevation)
          << ",\"azimuth\":" << jsonNumber(sat.Azimuth) << ",\"snr\":" << jsonNumber(sat.SNR)
          << "}";
        first = false;
    }
    // Closes the satellite array, the state object and the outer object in that order.
    o << "]}}\n";
    std::fputs(o.str().c_str(), stdout);
}

int runNmea(const std::vector<std::string>& args) {
    const auto files = positional(args, {"--speed"});
    if (files.size() != 1) {
        std::fprintf(stderr, "Usage: kalvor-cli nmea FILE [--check-crc] [--json]\n"
                             "       kalvor-cli nmea --replay FILE [--speed F]\n");
        return 2;
    }
    // --replay hands the whole argument list to the replay command and returns its exit code, so
    // --check-crc and --json are not read on that path.
    if (hasFlag(args, "--replay")) return runNmeaReplay(files[0], args);
    std::error_code ec;
    std::ifstream in(files[0], std::ios::binary);
    // An ifstream can open a directory without failing, so directories are rejected separately. ec
    // keeps is_directory from throwing when the path cannot be inspected.
    if (!in || std::filesystem::is_directory(files[0], ec)) {
        std::fprintf(stderr, "kalvor-cli nmea: cannot read '%s'\n", files[0].c_str());
        return 1;
    }
    std::ostringstream content;
    // The file is read as raw bytes in one piece so that feedFile can scan it for line ends, and
    // binary noise survives to be shown escaped.
    content << in.rdbuf();
    const std::string bytes = content.str();
    const bool checkCrc = hasFlag(args, "--check-crc");
    TkvNMEAManager nmea;
    // The CRC setting is made before the first byte is fed, so every sentence of the file is
    // parsed under it.
    nmea.SetCheckCRC(checkCrc);
    const Run run = feedFile(bytes, nmea);
    // The report is printed only after the whole file is parsed, from the collected run and the
    // parser's final state.
    if (hasFlag(args, "--json")) {
        printJson(files[0], checkCrc, run, nmea);
    } else {
        printText(files[0], run, nmea);
    }
    return 0;
}

const bool registered = registerCommand(
    {"nmea",
     "nmea FILE [--check-crc] [--json]   parse a GPS receiver log (\"#\" lines skipped): every "
     "event, then the final state\n"
     "  nmea --replay FILE [--speed F]   play a log into a pseudo-terminal at the receiver's "
     "pace (its device path first)",
     &runNmea});
} // namespace
} // namespace kalvor::cli
