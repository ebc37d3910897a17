// SPDX-License-Identifier: MIT
#pragma once
// The city map as the address search sees it (gazetteer::TLocateMap): look-ups, selection,
// blinking, centring and house lights go to the city map; the balloon goes to the window
// through OnShowBalloon / OnHideBalloon, with the object's position in control pixels.
//
// Holds the city map by reference; it must outlive the adapter. Single-threaded.
#include "citymap/CityMap.h"
#include "gazetteer/Balloon.h"
#include "gazetteer/LocateMap.h"

#include <functional>

namespace kalvor::citymap {

class TLocateMapAdapter final : public gazetteer::TLocateMap {
public:
    explicit TLocateMapAdapter(TtrCityMap& map) : map_(map) {}

    // The balloon at (x, y), pixels of the map control; hide it.
    std::function<void(const gazetteer::TBalloon& balloon, int x, int y)> OnShowBalloon;
    std::function<void()> OnHideBalloon;

    int findHouse(std::string_view street, std::string_view house) override;
    const map::TORXMapObjectMem* object(int index) const override;
    map::TAdres objectAddress(int index) const override;
    void selectObject(int index) override;
    void blink(std::span<const int> indices) override;
    void stopBlinking() override;
    void showObjects(std::span<const int> indices) override;
    void showObjectsKeepScale(std::span<const int> indices) override;
    void clearHouseLights() override;
    void addHouseLight(std::string_view street, std::string_view house, int objectIndex) override;
    void showBalloon(const gazetteer::TBalloon& balloon, int objectIndex) override;
    void hideBalloon() override;

    // Where an object shows on the control: the centre of its box, in control pixels.
    bool ScreenPosition(int objectIndex, int& x, int& y) const;

private:
    TtrCityMap& map_;
};

} // namespace kalvor::citymap
