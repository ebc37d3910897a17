// SPDX-License-Identifier: MIT
#pragma once
// TCityMapLook: how the program's city map looks and reacts beyond the generic map control,
// without a window:
//  - scale rules: every scale change keeps the scale within the edition's range and sets the
//    click tolerance for lines (ZoneFindLine) to round(scale / 4) pixels;
//  - drawing: street and route lines (classes 3, 24) with a white pen are not drawn, other
//    ones and stop points (class 2) with a blue pen get the width round(1 / scale) + 5
//    pixels; logos (class 32) are opaque from scale 20 and drawn with alpha 150 below;
//  - blinking: a building gets a yellow brush, a stop point of the shown route a yellow brush
//    and a blue pen, a street line a red pen 5 wide;
//  - the class filter: rubric markers (class 31) shown or hidden ("Подсветка рубрики"),
//    logos (class 32) shown or hidden ("Логотипы на карте") and each logo by its own rule
//    (LogoVisible).
// It hooks the view's drawing and filter events while it lives (they must be free); the
// city map must outlive it. Single-threaded.
#include "citymap/CityMap.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kalvor::citymap {

// What the city map knows of a logo placed on it (class 32), found by the object's ID.
struct TLogoInfo {
    std::int64_t ContactId = -1;   // -1: no organisation
    std::string Address;           // opened when there is no organisation (CP1251)
    bool WithOrganisation = false; // shown only while its organisation carries a marker
    std::string Rubrics;           // ":12:15:" style list of rubric identifiers; empty: any
    int MinScale = -1;             // shown only above this scale; -1: any scale
};

// The logo rule: shown only while logos are shown; one bound to its organisation only while
// the organisation is among `marked`; one with a rubric list only while it holds
// ":" + rubricId + ":"; one with a minimum scale only above it.
bool LogoVisible(const TLogoInfo& logo, bool logosShown, std::span<const std::int64_t> marked,
                 std::int64_t rubricId, double scale);

class TCityMapLook {
public:
    explicit TCityMapLook(TtrCityMap& map);
    ~TCityMapLook();
    TCityMapLook(const TCityMapLook&) = delete;
    TCityMapLook& operator=(const TCityMapLook&) = delete;

    // The edition's zoom limits.
    double MinScale = 1.86;
    double MaxScale = 400;
    // Call after every scale change: limits the scale and sets the line tolerance. True
    // when the scale had to be changed.
    bool ScaleChanged();

    // The class filter (turned on here): rubric markers and logos.
    void SetMarkersShown(bool shown);
    bool MarkersShown() const { return markers_; }
    void SetLogosShown(bool shown);
    bool LogosShown() const { return logos_; }

    // The logo placed as the object with this ID (nothing: not a logo, never shown).
    std::function<std::optional<TLogoInfo>(std::int32_t objectId)> LogoOf;
    // The organisations that carry a rubric marker and the current rubric (-1 none).
    std::function<std::span<const std::int64_t>()> MarkedContacts;
    std::function<std::int64_t()> CurrentRubric;
    // Whether the object with this ID belongs to the route shown on the map (unset: none).
    std::function<bool(std::uint32_t objectId)> InShownRoute;

    // The event handlers, for tests and for other views of the same map.
    bool Filtered(const map::TORXMapObjectMem& object) const;

private:
    void filterChanged();

    TtrCityMap& map_;
    bool markers_ = true;
    bool logos_ = true;
};

} // namespace kalvor::citymap
