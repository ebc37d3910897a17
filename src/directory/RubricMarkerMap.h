// SPDX-License-Identifier: MIT
#pragma once
// The map side of the rubric markers: the exact rubric search places one marker on the house
// of every address of the rubric's organisations. The city map implements this interface;
// TRecordingMarkerMap records the calls for tests and headless use. Texts are CP1251.
#include <cstdint>
#include <string>
#include <vector>

namespace kalvor::directory {

struct RubricMarker {
    std::string street;
    std::string house;
    std::string picture = "RMARKER";
    std::string style = "DEFAULT";
    std::string name; // "Marker" + row number
    int kind = 31;    // class code of a rubric marker
    bool visible = true;
    int objectIndex = -1;
    std::int64_t contactId = 0; // the organisation the marker stands for
};

class RubricMarkerMap {
public:
    virtual ~RubricMarkerMap() = default;
    virtual void clearMarkers() = 0;
    virtual void addMarker(const RubricMarker& marker) = 0;
    // Finish the set, refresh the object cache and repaint.
    virtual void finishMarkers() = 0;
    virtual bool highlightPressed() const = 0;
    virtual void setHighlight(bool on) = 0;
    // The map's "banners" menu item (logos); unticking applies the change.
    virtual void setBannersShown(bool shown) = 0;
    // Before every list statement runs: the map removes its lights of found houses.
    virtual void removeOrganisationHighlights() {}
};

class TRecordingMarkerMap : public RubricMarkerMap {
public:
    void clearMarkers() override {
        calls.push_back("clear");
        markers.clear();
    }
    void addMarker(const RubricMarker& m) override {
        calls.push_back("add");
        markers.push_back(m);
    }
    void finishMarkers() override { calls.push_back("finish"); }
    bool highlightPressed() const override { return highlight; }
    void setHighlight(bool on) override {
        calls.push_back(on ? "highlight on" : "highlight off");
        highlight = on;
    }
    void setBannersShown(bool shown) override {
        calls.push_back(shown ? "banners on" : "banners off");
        banners = shown;
    }

    std::vector<std::string> calls;
    std::vector<RubricMarker> markers;
    bool highlight = false;
    bool banners = true;
};

} // namespace kalvor::directory
