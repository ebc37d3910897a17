// SPDX-License-Identifier: MIT
#pragma once
// TAddressLocator: shows what the address search found on the city map. Each show operation
// replaces the selection, moves the map to the object (through TLocateMap), blinks it and
// tells the window through TLocateEvents; the window keeps the selection display, the map
// tab and the message boxes.
//
// Holds the gazetteer and the map by reference: both must outlive it. Texts are CP1251
// (messages UTF-8). Single-threaded.
#include "gazetteer/Balloon.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/LocateMap.h"
#include "gazetteer/Selection.h"

#include <functional>
#include <string>
#include <string_view>

namespace kalvor::gazetteer {

// What the window does for the locator; each may be left empty.
struct TLocateEvents {
    std::function<void()> RemoveRouteHighlight;           // before every show operation
    std::function<void()> ShowMapTab;                     // after a successful show
    std::function<void()> SelectionChanged;               // refresh the selection display
    std::function<void(const std::string& utf8)> Message; // a message box (unknown house)
};

// The three-line message for an address the map does not know.
std::string unknownAddressMessage(std::string_view street, std::string_view house);

// The street a street-line object (class 3) draws: the segment storage's key at the
// position given by the object's extension bytes 2–3; empty when the object has no
// extension record or the position is past the storage.
std::string streetOfSegment(const TGazetteer& gazetteer, const map::TORXMapObjectMem& object);

class TAddressLocator {
public:
    TAddressLocator(TGazetteer& gazetteer, TLocateMap& map) : gazetteer_(gazetteer), map_(&map) {}
    // Shows on another map from now on (the one given must outlive the locator or be
    // replaced first).
    void SetMap(TLocateMap& map) { map_ = &map; }

    TLocateEvents Events;
    // Area names, the edition's postcode prefix and advertisers for the building balloon;
    // `areas` is set to the gazetteer's area list by the constructor of the owner.
    TBalloonContext BalloonContext;

    TSelection& Selection() { return selection_; }
    const TSelection& Selection() const { return selection_; }

    // Blinks and centres the street's segments; selection (street, kind 1). A street without
    // segments clears the selection and returns false.
    bool ShowStreet(std::string_view street);
    // Selects, blinks and centres the building at the address; selection (building, kind 0)
    // with both addresses, the requested street first. `balloon` shows the building balloon,
    // `highlight` replaces the house lights by one on the building. An unknown address
    // clears the selection, reports the message and returns false.
    bool ShowHouse(std::string_view street, std::string_view house, bool balloon, bool highlight);
    // Selects and centres the area's polygon (the n-th object of the gazetteer's area object
    // list for the n-th line of the area list); selection (area, kind 4). An unknown name, or
    // one whose polygon is not on the map, changes nothing and returns false.
    bool ShowArea(std::string_view area);
    // Hides the balloon, stops the blinking, selection kind "nothing" with empty texts.
    void ClearSelection();
    // Replaces the house lights by one for the address on the object at `object`.
    void LightHouse(std::string_view street, std::string_view house, int object);

    // The building's two addresses, the one on `street` (case ignored) first when it is the
    // second coded one; street names in the street list's spelling.
    TBuildingAddress AddressOf(int object, std::string_view street = {}) const;
    // The balloon of a building at the index (empty without an extension record).
    TBalloon BalloonOf(int object, const TBuildingAddress& address,
                       BalloonSource source = BalloonSource::ShowHouse) const;

private:
    void changed();

    TGazetteer& gazetteer_;
    TLocateMap* map_;
    TSelection selection_;
};

} // namespace kalvor::gazetteer
