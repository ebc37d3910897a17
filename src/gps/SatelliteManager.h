// SPDX-License-Identifier: MIT
#pragma once
// The table of satellites in view, filled from GSV sentences. A receiver sends one GSV cycle
// per constellation (talker GP, GL, GA, BD/GB, QZ ...); each cycle replaces only its own
// talker's entries, so a multi-constellation receiver keeps all its satellites listed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::gps {

// One satellite. A value the receiver left empty (no signal: SNR; not yet located: elevation
// and azimuth) is unknown.
struct TkSatellite {
    std::string Talker;                    // talker of the GSV that listed it ("GP", "GL", ...)
    std::string Number;                    // satellite number as received (the key; "05", "67")
    std::optional<std::int32_t> Elevation; // degrees, 0..90
    std::optional<std::int32_t> Azimuth;   // degrees from true north, 0..359
    std::optional<std::int32_t> SNR;       // dB-Hz
};

class TkSatelliteManager {
public:
    // Values of the last accepted GSV sentence. SatellitesInView is the sum, over all
    // talkers, of the count each talker reported last.
    std::int32_t SatellitesInView = 0;
    std::int32_t TotalMessages = 0;
    std::int32_t MessageNumber = 0;

    // Applies one GSV sentence. `fields` are its data fields with the name at index 0 and
    // without the checksum: 1 message count, 2 message number, 3 satellites in view, then
    // blocks of number, elevation, azimuth, SNR (a trailing signal id is ignored). Message 1
    // first drops the talker's previous entries. Returns false and changes nothing when the
    // sentence is malformed (bad counts, a bad number, a cut-off block).
    bool Process(std::string_view talker, const std::vector<std::string>& fields);

    // Entries in the order they were first listed.
    const std::vector<TkSatellite>& Satellites() const { return satellites_; }
    const TkSatellite* Find(std::string_view talker, std::string_view number) const;
    void Clear();

private:
    struct InView {
        std::string talker;
        std::int32_t count;
    };
    std::vector<TkSatellite> satellites_;
    std::vector<InView> inView_;
};

} // namespace kalvor::gps
