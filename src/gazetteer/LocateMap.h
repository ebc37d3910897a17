// SPDX-License-Identifier: MIT
#pragma once
// TLocateMap: the calls the address search makes on the city map to show what it found:
// the address look-up, selecting, blinking and centring objects, house lights and the map
// balloon. The city-map layer implements it over its map (citymap/LocateMapAdapter.h); tests
// implement it with a recording fake.
//
// Indices are positions in the map's object list, valid until the list changes. Texts are
// CP1251. Single-threaded, called on the thread that owns the map.
#include "mapengine/model/MapObject.h"
#include "mapengine/model/MapTypes.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kalvor::gazetteer {

struct TBalloon;

class TLocateMap {
public:
    virtual ~TLocateMap() = default;

    // The building (class 1) at a street and house, letter case ignored: the house is matched
    // against the first house number of each object, then against the second. -1: none.
    virtual int findHouse(std::string_view street, std::string_view house) = 0;
    // The object at an index, or null when there is none.
    virtual const map::TORXMapObjectMem* object(int index) const = 0;
    // The object's coded addresses resolved to texts (all empty without an address).
    virtual map::TAdres objectAddress(int index) const = 0;

    // Loads the object as the map's current object.
    virtual void selectObject(int index) = 0;
    // Blinks the objects (replacing what blinked before); stopBlinking ends it.
    virtual void blink(std::span<const int> indices) = 0;
    virtual void stopBlinking() = 0;
    // Centres the objects, zooming in no further than the map's find scale (or the current
    // scale when that is closer) and out as far as they need.
    virtual void showObjects(std::span<const int> indices) = 0;
    // The same, never zooming in past the current scale.
    virtual void showObjectsKeepScale(std::span<const int> indices) = 0;

    // House lights: remove all; add one (picture and style "DEFAULT", label "1", class 30) for
    // the address on the object at `objectIndex`.
    virtual void clearHouseLights() = 0;
    virtual void addHouseLight(std::string_view street, std::string_view house,
                               int objectIndex) = 0;

    // The map balloon, shown at the object's position on the screen (or at a world point);
    // hidden by hideBalloon.
    virtual void showBalloon(const TBalloon& balloon, int objectIndex) = 0;
    virtual void showBalloonAt(const TBalloon& balloon, float x, float y) = 0;
    virtual void hideBalloon() = 0;

    // The number of objects in the map's list; the first object whose ID is `id`, or -1.
    virtual int objectCount() const = 0;
    virtual int findById(std::uint32_t id) const = 0;
    // Writes pens and brushes into objects (the user's current object stays as it was); the
    // map is drawn again once afterwards. Indices outside the list are skipped.
    struct TObjectStyle {
        int index = -1;
        map::TORXMapPen pen;
        map::TORXMapBrush brush;
    };
    virtual void setObjectStyles(std::span<const TObjectStyle> styles) = 0;
    // Draws the whole map again.
    virtual void redraw() = 0;
    // Centres a world point, zooming in no further than showObjects would.
    virtual void showPoint(float x, float y) = 0;
};

} // namespace kalvor::gazetteer
