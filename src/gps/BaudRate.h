// SPDX-License-Identifier: MIT
#pragma once
// The fourteen line speeds a GPS port can be set to. The ordinal of TkvBaudRate is also the
// item index of the speed list in the GPS module window, so the order must not change.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvor::gps {

enum TkvBaudRate : std::uint8_t {
    br110,
    br300,
    br600,
    br1200,
    br2500, // 2500 bit/s, not 2400
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br57600, // there is no 56000 entry
    br115200,
    br128000,
    br256000,
};

inline constexpr int kBaudRateCount = 14;

// Bits per second of each TkvBaudRate, indexed by its ordinal.
inline constexpr std::array<std::uint32_t, kBaudRateCount> kBaudRateSpeeds = {
    110, 300, 600, 1200, 2500, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000, 256000};

constexpr std::uint32_t baudRateSpeed(TkvBaudRate rate) {
    return kBaudRateSpeeds.at(rate);
}

// The rate of an ordinal 0..13 (for example a list index read from settings); empty otherwise.
constexpr std::optional<TkvBaudRate> baudRateFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= kBaudRateCount) return std::nullopt;
    return static_cast<TkvBaudRate>(ordinal);
}

} // namespace kalvor::gps
