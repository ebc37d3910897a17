// SPDX-License-Identifier: MIT
#pragma once
// TBannerLogos: the advertisers' logos of the city map. It registers the logo pictures
// (Banners.kimg) as the icon library "BANNERS", reads the logo records (Banners.kban, load
// order of LogoRecord.h) and puts every placed record on the map as a note (cZametka) of
// class 32 on plane 10, drawing its icon of "BANNERS", through the edit buffer.
//
// The records belong to this object, in load order, for its whole life; the map objects
// carry no reference to them. A record is found from its object by the object's ID (stored
// in the record's Object field when it is placed), which stays the same when the map is
// turned or a change is undone. Records that are not placed are kept too (the visibility
// and click rules may still want them) but are never found from an object.
//
// Single-threaded; the city map must outlive this object.
#include "banners/LogoRecord.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalvor::citymap {
class TtrCityMap;
}

namespace kalvor::banners {

inline constexpr std::int32_t kLogoClass = 32;
inline constexpr std::int32_t kLogoPlane = 10;
inline constexpr const char* kLogoLibrary = "BANNERS";

class TBannerLogos {
public:
    explicit TBannerLogos(citymap::TtrCityMap& map) : map_(map) {}

    struct TLoaded {
        int Placed = 0;      // logo objects put on the map
        std::string Problem; // UTF-8; empty when everything loaded
        bool Redrawn = false;
    };
    // From the data-set files (either may be missing: no library file gives an empty
    // "BANNERS" and no logos; no description file gives no logos).
    TLoaded Load(const std::filesystem::path& kimg, const std::filesystem::path& kban,
                 const TLogoOrder& order);
    // The same from bytes already read (nullopt: the file is missing). Damage while reading
    // or placing ends the load: the logos placed so far stay and the map is not redrawn.
    TLoaded LoadBytes(std::optional<std::span<const std::uint8_t>> kimg,
                      std::optional<std::span<const std::uint8_t>> kban, const TLogoOrder& order);

    // Every record read, in load order.
    const std::vector<TLogoRecord>& Records() const { return records_; }
    // The placed record whose logo object has this ID, or null.
    const TLogoRecord* FindByObjectId(std::uint32_t id) const;
    // The record of the map object at `index` (a logo of class 32), or null.
    const TLogoRecord* FindByObjectIndex(int index) const;

private:
    citymap::TtrCityMap& map_;
    std::vector<TLogoRecord> records_;
    std::vector<std::pair<std::uint32_t, std::size_t>> placed_; // object ID → record
};

} // namespace kalvor::banners
