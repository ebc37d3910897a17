// SPDX-License-Identifier: MIT
#pragma once
// TRubricMarkers: the city map's side of the directory's rubric markers. The exact rubric
// search places one marker ("RMARKER" of library "DEFAULT", class 31) on the house of every
// address of the rubric's organisations, each keeping its organisation; the next rubric
// search replaces them. A new organisation search removes the house lights.
//
// The highlight button and the logos switch belong to the main window: their state is kept
// here and reported through the callbacks.
#include "directory/RubricMarkerMap.h"

#include <functional>

namespace kalvor::citymap {

class TtrCityMap;

class TRubricMarkers final : public directory::RubricMarkerMap {
public:
    explicit TRubricMarkers(TtrCityMap& map) : map_(map) {}

    void clearMarkers() override;
    void addMarker(const directory::RubricMarker& marker) override;
    void finishMarkers() override;
    bool highlightPressed() const override { return highlight_; }
    void setHighlight(bool on) override;
    void setBannersShown(bool shown) override;
    void removeOrganisationHighlights() override;

    bool bannersShown() const { return banners_; }
    std::function<void(bool on)> OnHighlightChanged;
    std::function<void(bool shown)> OnBannersShownChanged;

private:
    TtrCityMap& map_;
    bool highlight_ = false;
    bool banners_ = true;
    bool placing_ = false; // drawing is suspended from clearMarkers to finishMarkers
};

} // namespace kalvor::citymap
