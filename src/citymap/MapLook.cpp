// SPDX-License-Identifier: MIT
#include "citymap/MapLook.h"

#include "citymap/MapClick.h"

#include <algorithm>
#include <cmath>

namespace kalvor::citymap {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0xFF0000; // TColor is 0x00BBGGRR
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint8_t kClearPen = 5;

} // namespace

// The checks run in order. For example, Rubrics ":12:15:" with rubricId 15 finds ":15:" and
// passes, while rubricId 1 looks for ":1:" and hides the logo. The scale test is strict: with
// MinScale 20, a scale of exactly 20 hides it.
bool LogoVisible(const TLogoInfo& logo, bool logosShown, std::span<const std::int64_t> marked,
                 std::int64_t rubricId, double scale) {
    if (!logosShown) return false;
    if (logo.WithOrganisation &&
        std::find(marked.begin(), marked.end(), logo.ContactId) == marked.end())
        return false;
    if (!logo.Rubrics.empty() &&
        logo.Rubrics.find(":" + std::to_string(rubricId) + ":") == std::string::npos)
        return false;
    return logo.MinScale == -1 || scale > logo.MinScale;
}

TCityMapLook::TCityMapLook(TtrCityMap& map) : map_(map) {
    render::TMapView& view = map_.MapView();
    render::TDrawEvents& events = view.Renderer().Events;
    const map::TViewGeometry& geometry = view.View();
    // The lambda holds the geometry by reference, so each paint reads the current scale. For
    // example, scale 0.5 gives lround(2) + 5 = 7 pixels, and scale 4 gives 0 + 5 = 5.
    events.OnPaintObject = [&geometry](const map::TORXMapObjectMem& o, std::uint8_t& alpha,
                                       render::TCanvasPen& pen, render::TCanvasBrush&) {
        const double scale = geometry.Scale();
        const int wide = static_cast<int>(std::lround(1 / scale)) + 5;
        if (o.Class == kClassStreet || o.Class == kClassRoute) {
            // White street and route lines get the clear pen and alpha 0, so nothing of them is
            // drawn.
            if (o.Pen.Color == kWhite) {
                pen.Style = kClearPen;
                alpha = 0;
            } else {
                pen.Width = wide;
            }
        } else if (o.Class == kClassStop && o.Pen.Color == kBlue) {
            pen.Width = wide;
        } else if (o.Class == kClassLogo) {
            alpha = scale >= 20 ? 255 : 150;
        }
    };
    // When InShownRoute is unset, stops keep their own blink colours.
    events.OnBlinkObject = [this](const map::TORXMapObjectMem& o, map::TORXMapPen& pen,
                                  map::TORXMapBrush& brush) {
        if (o.Class == kClassBuilding) {
            brush.Color = kYellow;
        } else if (o.Class == kClassStop && InShownRoute && InShownRoute(o.ID)) {
            brush.Color = kYellow;
            pen.Color = kBlue;
        } else if (o.Class == kClassStreet) {
            pen.Color = kRed;
            pen.Width = 5;
        }
    };
    // The filter only narrows what was already visible. The same handler goes to the renderer and
    // the lookup, so hidden markers and logos can be neither seen nor clicked.
    const auto filtered = [this](const map::TORXMapObjectMem& o, bool& visible) {
        visible = visible && Filtered(o);
    };
    events.OnFilteredObject = filtered;
    view.Lookup().OnFilteredObject = filtered;
    filterChanged();
}

// All four hooks are reset because they capture this or the view's geometry, and they must not
// outlive the object.
TCityMapLook::~TCityMapLook() {
    render::TMapView& view = map_.MapView();
    render::TDrawEvents& events = view.Renderer().Events;
    events.OnPaintObject = nullptr;
    events.OnBlinkObject = nullptr;
    events.OnFilteredObject = nullptr;
    view.Lookup().OnFilteredObject = nullptr;
}

// A non-finite or non-positive scale is left as it is, but the line tolerance is still set. For
// example, scale 500 with MaxScale 400 is set to 400 and gives ZoneFindLine 100, while scale 10
// gives lround(2.5) = 3.
bool TCityMapLook::ScaleChanged() {
    map::TViewGeometry& v = map_.MapView().View();
    bool changed = false;
    if (std::isfinite(v.Scale()) && v.Scale() > 0) {
        const double limited = std::clamp(v.Scale(), MinScale, MaxScale);
        if (limited != v.Scale()) changed = v.SetScale(limited);
    }
    // This reads the scale after any change. If SetScale refused the new value, the old scale sets
    // the tolerance.
    map_.MapView().Options().ZoneFindLine = static_cast<int>(std::lround(v.Scale() / 4));
    return changed;
}

// Classes other than markers and logos always pass. A logo that LogoOf does not know is hidden.
// With the callbacks unset, the marked list is empty and the rubric is -1.
bool TCityMapLook::Filtered(const map::TORXMapObjectMem& o) const {
    if (o.Class == kClassRubricMarker) return markers_;
    if (o.Class != kClassLogo) return true;
    const std::optional<TLogoInfo> logo = LogoOf ? LogoOf(o.ID) : std::nullopt;
    if (!logo) return false;
    const std::span<const std::int64_t> marked =
        MarkedContacts ? MarkedContacts() : std::span<const std::int64_t>();
    return LogoVisible(*logo, logos_, marked, CurrentRubric ? CurrentRubric() : -1,
                       map_.MapView().View().Scale());
}

void TCityMapLook::SetMarkersShown(bool shown) {
    markers_ = shown;
    filterChanged();
}

void TCityMapLook::SetLogosShown(bool shown) {
    logos_ = shown;
    filterChanged();
}

// Filtering is turned on in both the lookup and the renderer. This runs from the constructor and
// after each switch change.
void TCityMapLook::filterChanged() {
    render::TMapView& view = map_.MapView();
    view.Lookup().SetFilter(true);
    view.Renderer().SetFilter(true);
}

} // namespace kalvor::citymap
