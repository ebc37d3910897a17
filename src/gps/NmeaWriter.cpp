// SPDX-License-Identifier: MIT
#include "gps/NmeaWriter.h"

#include <cmath>
#include <cstdio>

namespace kalvor::gps {
namespace {

// Rounds to hundredths before splitting, so 59.996 s carries into the next second instead of
// printing "60"; e.g. 3725.5 s gives 372550 hundredths, which splits into 01, 02, 05 and 50 and
// prints "010205.50". The hour wraps modulo 24.
std::string timeText(double seconds) {
    const long hundredths = std::lround(seconds * 100);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld%02ld%02ld.%02ld", (hundredths / 360000) % 24,
                  (hundredths / 6000) % 60, (hundredths / 100) % 60, hundredths % 100);
    return buf;
}

// "ddmm.mmmmm,N" / "dddmm.mmmmm,E".
std::string angleText(double degrees, bool latitude) {
    const char letter = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    double a = std::fabs(degrees);
    // The digits come from the absolute value and only the letter carries the sign; e.g. 55.75
    // gives 55 whole degrees and 45.0 minutes, which prints "5545.00000,N", and a longitude of
    // 37.5 prints "03730.00000,E".
    long whole = static_cast<long>(a);
    double minutes = (a - double(whole)) * 60;
    if (std::lround(minutes * 100000) >= 6000000) { // 59.999995 rounds up to the next degree
        ++whole;
        minutes = 0;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, latitude ? "%02ld%08.5f,%c" : "%03ld%08.5f,%c", whole, minutes,
                  letter);
    return buf;
}

std::string position(const TNmeaFixReport& fix) {
    // With ZeroPosition set, LatitudeDeg and LongitudeDeg are ignored.
    if (fix.ZeroPosition) return "0000.00000,N,00000.00000,E";
    return angleText(fix.LatitudeDeg, true) + "," + angleText(fix.LongitudeDeg, false);
}

} // namespace

std::string withChecksum(const std::string& body) {
    unsigned char sum = 0;
    // Starts at index 1 to skip the "$"; the body contains no "*", so each character after the "$"
    // enters the XOR. The five-character "*hh\r\n" plus its terminator fits the 8-byte buffer.
    for (std::size_t i = 1; i < body.size(); ++i)
        sum ^= static_cast<unsigned char>(body[i]);
    char buf[8];
    std::snprintf(buf, sizeof buf, "*%02X\r\n", sum);
    return body + buf;
}

std::string ggaSentence(const TNmeaFixReport& fix) {
    char tail[96];
    // At quality 0, satellites, HDOP and altitude print as 00, 99.9 and 0.0 whatever the report
    // holds. Geoid separation is always 0.0 M, and the two DGPS fields stay empty.
    std::snprintf(tail, sizeof tail, ",%d,%02d,%.1f,%.1f,M,0.0,M,,", fix.Quality,
                  fix.Quality > 0 ? fix.Satellites : 0, fix.Quality > 0 ? fix.Hdop : 99.9,
                  fix.Quality > 0 ? fix.AltitudeM : 0.0);
    return withChecksum("$GPGGA," + timeText(fix.SecondsOfDay) + "," + position(fix) + tail);
}

std::string rmcSentence(const TNmeaFixReport& fix) {
    char motion[64];
    std::snprintf(motion, sizeof motion, ",%.2f,%.1f,", fix.SpeedKnots, fix.CourseDeg);
    // `motion` ends with a comma, so the date follows it directly. The trailing ",,,A" leaves the
    // magnetic variation and its direction empty and sets the mode field to "A".
    return withChecksum("$GPRMC," + timeText(fix.SecondsOfDay) + "," +
                        (fix.Quality > 0 ? "A" : "V") + "," + position(fix) + motion + fix.Date +
                        ",,,A");
}

} // namespace kalvor::gps
