// SPDX-License-Identifier: MIT
#pragma once
// Lights: marker icons on found addresses, each a real map object (a note, cZametka, on plane
// 3) placed through the edit buffer. A light finds its object again by its key text (the
// note's text) and its code (the object's class), searching from the end of the list, so
// that a light never takes another note that happens to carry the same text.
//
// The city map owns three managers: house lights, rubric markers and one more. Texts are
// CP1251. Single-threaded.
#include "mapengine/model/MapTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::citymap {

class TtrCityMap;
class TtrLightManager;

// The plane of light objects.
inline constexpr std::int32_t kLightPlane = 3;

class TtrLight {
public:
    TtrLightManager& Manager;
    std::string LibraryName; // icon library (at most 30 bytes)
    std::string IconName;    // icon (at most 30 bytes)
    std::uint8_t Flag = 0;   // kept as given
    int ObjectIndex = -1;    // the marker object's index right after it was added
    map::TORXMapZametka Note;
    std::int32_t Code = 0;     // the marker object's class
    std::string KeyText;       // the note's text
    std::int64_t HostData = 0; // the host's own value (the main window: the organisation)
    int Number = 0;            // the light's position in its manager when it was made
    std::string Street, House; // the address it was placed for

    explicit TtrLight(TtrLightManager& manager) : Manager(manager) {}
    // The index of the light's object (its note text and class, from the end), or -1.
    int FindOwnObject() const;
    // Changes the icon of the light's object (at most 30 bytes); redraws with auto-redraw.
    void SetIconName(std::string_view icon);
};

class TtrLightManager {
public:
    explicit TtrLightManager(TtrCityMap& map) : map_(map) {}
    ~TtrLightManager(); // removes every light's object
    TtrLightManager(const TtrLightManager&) = delete;
    TtrLightManager& operator=(const TtrLightManager&) = delete;

    // Adds a light on the object at `objectIndex`, or (negative) on the object found by its
    // street and house. Nothing when the house is blank or no object is found. The light sits
    // where the object's house number does (HouseNumberAnchor). The user's current object
    // stays as it was. Redraws when auto-redraw is on.
    TtrLight* AddAddressLight(std::string_view street, std::string_view house,
                              std::string_view icon, std::string_view library, std::string_view key,
                              std::int32_t code, std::uint8_t flag, int objectIndex);
    // Removes every light with its object (all in one deletion) and redraws.
    void Clear();
    // Auto-redraw off / on (turning it on does not redraw).
    void BeginUpdate() { autoRedraw_ = false; }
    void EndUpdate() { autoRedraw_ = true; }
    bool AutoRedraw() const { return autoRedraw_; }

    int Count() const { return static_cast<int>(lights_.size()); }
    TtrLight& Items(int index) { return *lights_.at(static_cast<std::size_t>(index)); }
    TtrCityMap& Map() { return map_; }

private:
    TtrCityMap& map_;
    std::vector<std::unique_ptr<TtrLight>> lights_;
    bool autoRedraw_ = true;
};

} // namespace kalvor::citymap
