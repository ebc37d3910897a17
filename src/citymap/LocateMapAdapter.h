// SPDX-License-Identifier: MIT
#pragma once
// The city map as the address search sees it (gazetteer::TLocateMap): look-ups, selection,
// blinking, centring, house lights and route styles go to the city map (styles through its
// edit buffer, keeping the user's current object); the balloon goes to the window through
// OnShowBalloon / OnHideBalloon, with the object's position in control pixels.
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
    void showBalloonAt(const gazetteer::TBalloon& balloon, float x, float y) override;
    void hideBalloon() override;
    int objectCount() const override;
    int findById(std::uint32_t id) const override;
    void setObjectStyles(std::span<const TObjectStyle> styles) override;
    void redraw() override;
    void showPoint(float x, float y) override;

    // Where an object shows on the control: the centre of its box, in control pixels.
    bool ScreenPosition(int objectIndex, int& x, int& y) const;

private:
    TtrCityMap& map_;
};

} // namespace kalvor::citymap
