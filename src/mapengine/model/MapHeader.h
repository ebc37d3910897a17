// SPDX-License-Identifier: MIT
#pragma once
// The header values of a map file (615 bytes in the current version 14; older versions are
// converted on reading). Texts are CP1251.
#include <cstdint>
#include <string>

namespace kalvor::map {

inline constexpr std::int32_t kCurrentMapVersion = 14;

struct TMapHeader {
    std::string HeaderText; // free text, at most 40 bytes, carried
    std::int32_t Version = kCurrentMapVersion;
    std::string NameMap;          // at most 255 bytes
    std::string CreatedBy;        // at most 255 bytes
    std::int32_t Reserved557 = 0; // carried
    std::uint8_t Reserved561 = 0; // carried
    std::int32_t Mashtab = 1000;  // metres per 1000 world units
    double Date = 0;              // days since 30 December 1899, fraction = time of day
    std::int32_t ObjectCount = 0; // top-level objects
    std::int32_t NextID = 0;      // next free object ID
    double Scale = 100.0;         // pixels per 100 world units at save time
    float XWind = 0, YWind = 0;   // world point at the view's top-left at save time
    std::int32_t StreetCount = 0, NextStreetCode = 0;
    std::int32_t TownCount = 0, NextTownCode = 0;
    std::uint8_t Reserved614 = 0; // carried
};

// Header size of a file version: 602 (1–8), 610 (9), 615 (10–14); 0 for unknown versions.
constexpr int HeaderSize(std::int32_t version) {
    if (version >= 1 && version <= 8) return 602;
    if (version == 9) return 610;
    if (version >= 10 && version <= 14) return 615;
    return 0;
}

} // namespace kalvor::map
