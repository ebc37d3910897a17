// SPDX-License-Identifier: MIT
#pragma once
// TtrCityMap (window): the map widget of the main window. It shows its map view and forwards
// everything about the city map to its core (citymap::TtrCityMap), which it owns: the core
// sets the blink timer's pace and receives its ticks; edit errors show as message boxes. Its
// look (citymap::TCityMapLook) keeps every scale change within the edition's range and sets
// the line tolerance; the map turns by 45° either way and back.
#include "citymap/CityMap.h"
#include "citymap/CityMapSetup.h"
#include "citymap/MapLook.h"
#include "mapengine/ui/DataMap.h"

#include <memory>

namespace kalvor::citymapui {

class TtrCityMap : public mapui::TDataMap {
    Q_OBJECT
public:
    explicit TtrCityMap(QWidget* parent = nullptr);
    ~TtrCityMap() override;

    citymap::TtrCityMap& Core() { return core_; }
    citymap::TCityMapLook& Look() { return look_; }

    // Turns the map by 45° counter-clockwise (+1) or clockwise (−1) about the view centre,
    // or back to its own orientation (0).
    void Turn(int direction);

    // The drawing settings (through the core) and the wheel and keyboard zoom rules.
    void ApplySettings(const citymap::TMapSettings& settings);
    // Loads the edition's map with its side files (citymap::LoadCityMap) and the settings.
    citymap::TCityMapLoad Load(gazetteer::TGazetteer& gazetteer,
                               const citymap::TCityMapSources& sources,
                               const citymap::TMapSettings& settings);

    // The world rectangle shown by the last redraw (empty before the first); a resize shows
    // the same rectangle again.
    const map::TWorldRect& VisibleWorld() const { return visible_; }

protected:
    void BlinkTimerTick() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyZoomSettings(const citymap::TMapSettings& settings);

    std::unique_ptr<map::IEditMessages> messages_;
    citymap::TtrCityMap core_;
    citymap::TCityMapLook look_{core_};
    map::TWorldRect visible_{-1, -1, -1, -1};
};

} // namespace kalvor::citymapui
