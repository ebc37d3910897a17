// SPDX-License-Identifier: MIT
#pragma once
// TGpsMarker: the receiver's position on the city map, a real map object placed through the
// map's edit buffer: a note (cZametka) of class 33 on plane 10 showing the icon "GPSMARKER" of
// the library "DEFAULT", with an empty text.
//
// The marker is followed by its object ID: its list index is renumbered by every change of the
// map's object list (lights, rubric markers and logos come and go between fixes), and before
// each move the object at that index must still carry the ID; otherwise it is looked up by ID,
// and when it is gone a new one is made. Placing, moving and removing leave the user's current
// object as it was. World units (X right, Y down). Single-threaded.
#include "mapengine/model/MapTypes.h"

#include <cstdint>

namespace kalvor::citymap {
class TtrCityMap;
}

namespace kalvor::gps {

inline constexpr std::int32_t kGpsMarkerClass = 33;
inline constexpr std::int32_t kGpsMarkerPlane = 10;
inline constexpr const char* kGpsMarkerLibrary = "DEFAULT";
inline constexpr const char* kGpsMarkerIcon = "GPSMARKER";

class TGpsMarker {
public:
    // `map` must outlive the marker. Subscribes to the map's list changes.
    explicit TGpsMarker(citymap::TtrCityMap& map);
    // Leaves the marker object on the map (the map may be going too); stops following it.
    ~TGpsMarker();
    TGpsMarker(const TGpsMarker&) = delete;
    TGpsMarker& operator=(const TGpsMarker&) = delete;

    // Creates the marker at (x, y) or moves it there; then redraws the map.
    void ShowAt(float x, float y);
    // Deletes the marker object, if any, and redraws.
    void Remove();

    // The marker object's current list index, -1 when there is none.
    int Index();
    // The object ID of the marker (0 before the first placement).
    std::uint32_t ObjectId() const { return id_; }

private:
    int locate(); // the marker's index after checking its ID, -1 when gone

    citymap::TtrCityMap& map_;
    int subscription_ = 0;
    int index_ = -1;
    std::uint32_t id_ = 0;
};

} // namespace kalvor::gps
