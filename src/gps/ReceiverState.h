// SPDX-License-Identifier: MIT
#pragma once
// What the NMEA parser knows about the receiver. Each sentence type overwrites its own
// fields, and only when the whole sentence parsed: a malformed sentence changes nothing.
// A field the receiver left empty is unknown (an empty optional).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalvor::gps {

struct TkvReceiverState {
    // Last position of a fix (GGA with a quality above 0, RMC with status "A"); radians,
    // north and east positive. HasPosition is false until the first one.
    double Latitude = 0;
    double Longitude = 0;
    bool HasPosition = false;

    std::uint8_t FixQuality = 0; // GGA quality digit: 0 none, 1 GPS, 2 DGPS, 3 PPS, 4..8 others
    std::optional<std::int32_t> SatelliteCount; // in use: GGA field 7, or the GSA list length
    std::optional<double> HDOP;                 // GGA, GSA
    std::optional<double> PDOP;                 // GSA
    std::optional<double> VDOP;                 // GSA
    std::optional<double> Altitude;             // GGA, in AltitudeUnit (normally metres)
    std::string AltitudeUnit;
    std::optional<double> GeoidSeparation; // GGA, in GeoidSeparationUnit
    std::string GeoidSeparationUnit;
    std::optional<double> DGPSAge; // GGA, seconds since the last differential correction
    std::string DGPSStation;
    // The computer's clock when the last GGA with a fix was applied; the epoch means never.
    std::chrono::system_clock::time_point FixTime{};

    std::uint8_t SelectionMode = 0;          // GSA: 1 automatic ("A"), 0 manual ("M")
    std::uint8_t FixType = 0;                // GSA: 0 no fix ("1"), 1 2D ("2"), 2 3D ("3")
    std::vector<std::string> UsedSatellites; // GSA, satellite numbers as received

    std::uint8_t RMCStatus = 0;   // RMC: 0 valid ("A"), 1 void ("V")
    std::optional<double> Speed;  // RMC, km/h (knots x 1.852)
    std::optional<double> Course; // RMC, degrees from true north
};

} // namespace kalvor::gps
