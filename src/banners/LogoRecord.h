// SPDX-License-Identifier: MIT
#pragma once
// One advertiser's logo on the map, as Banners.kban stores it (docs/banners-file.md). Texts
// are CP1251 bytes.
#include <cstdint>
#include <string>

namespace kalvor::banners {

inline constexpr std::int32_t kNoOrganisation = -1;
inline constexpr std::int32_t kAnyScale = -1;

struct TLogoRecord {
    std::string Name;    // at most 255 bytes; decides the load order (LogoOrder)
    std::string Address; // web or mail address opened on a click when Organisation is -1
    std::string Icon;    // picture of library "BANNERS", at most 30 bytes
    float X = 0, Y = 0;  // world units
    std::int32_t Organisation = kNoOrganisation; // ContactID, or -1
    bool Placed = false;                         // put on the map
    std::int32_t Object = 0;           // ID of the logo's map object once placed (as stored before)
    std::string Rubrics;               // empty, or ":12::15:" (rubric identifiers between colons)
    bool WithOrganisation = false;     // shown only while its organisation is marked on the map
    std::int32_t MinScale = kAnyScale; // shown above this scale; -1: any

    friend bool operator==(const TLogoRecord&, const TLogoRecord&) = default;
};

// Where a record goes while the file is read: a name containing Back is held back and
// appended after all the others (every such record, in file order); otherwise a name
// containing Front goes to the front of the list (so several such end up in reverse file
// order); any other is appended. An empty fragment matches no name. CP1251, compared as
// bytes.
struct TLogoOrder {
    std::string Front;
    std::string Back;
};

} // namespace kalvor::banners
