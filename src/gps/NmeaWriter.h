// SPDX-License-Identifier: MIT
#pragma once
// Writes the two sentences of a position report as a receiver sends them ("$GPGGA" and
// "$GPRMC", checksum and CR LF included), for demo drives and tests. Angles in degrees, north
// and east positive; time as seconds of the UTC day.
#include <string>

namespace kalvor::gps {

struct TNmeaFixReport {
    double SecondsOfDay = 0;
    double LatitudeDeg = 0, LongitudeDeg = 0;
    int Quality = 1;           // GGA quality; 0: no fix (RMC void)
    bool ZeroPosition = false; // a receiver without a fix: zero coordinates instead of the position
    int Satellites = 8;
    double Hdop = 0.9;
    double AltitudeM = 60;
    double SpeedKnots = 0;
    double CourseDeg = 0;
    std::string Date = "141226"; // RMC ddmmyy
};

// "*hh\r\n" appended to the body (from "$" on) with the XOR of the characters between.
std::string withChecksum(const std::string& body);
std::string ggaSentence(const TNmeaFixReport& fix);
// Status "A" for a fix of quality above 0, else "V".
std::string rmcSentence(const TNmeaFixReport& fix);

} // namespace kalvor::gps
