// SPDX-License-Identifier: MIT
#pragma once
// TtrCityMap: what the city directory adds to the generic map view. Search results are shown
// by highlighting their objects (drawn in inverted colours) and by moving the view to them at
// a scale that keeps the surroundings readable; found addresses get lights, real map objects
// placed through the edit buffer (LightManager.h); the whole map can be turned in steps and
// a saved view (scale, position, turn) restored.
//
// It holds the view by reference: the map widget (citymap/ui) or a command-line tool owns
// the TMapView, which must outlive this object. Destroying it removes its lights from the
// map first. Scales are the view's Scale (pixels per 100 world units), angles degrees,
// indices positions in the map's object list. Single-threaded.
#include "citymap/LightManager.h"
#include "citymap/RubricMarkers.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/OrxIcon.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kalvor::gazetteer {
class TGazetteer;
}

namespace kalvor::citymap {

class TtrCityMap {
public:
    // The blink timer's intervals: right after a highlight, and between blinks.
    static constexpr int kFirstBlinkMs = 10;
    static constexpr int kBlinkMs = 750;
    static constexpr int kSteadyMs = 2147483647; // a steady highlight (NoBlink)

    explicit TtrCityMap(render::TMapView& view);
    ~TtrCityMap();
    TtrCityMap(const TtrCityMap&) = delete;
    TtrCityMap& operator=(const TtrCityMap&) = delete;

    render::TMapView& MapView() { return view_; }

    // --- Properties ---
    // When set, the highlight stays in its highlight colours instead of blinking.
    bool NoBlink = false;
    // When set, GoToObjects (and so every Show operation) leaves the view as it is.
    bool Navigator = false;
    // The largest scale a locate zooms in to by itself.
    int FindScale = 60;

    // The city map's icon set (the libraries loading adds, Markers.kimg's first); the view
    // draws from it once it holds a library.
    render::TOrxIcon& Icons() { return icons_; }
    // The gazetteer whose object lists follow the map's list changes (not owned; null: none).
    void SetGazetteer(gazetteer::TGazetteer* gazetteer) { gazetteer_ = gazetteer; }

    // The building (class 1) at a street and house (CP1251, without regard to case), or -1.
    int FindHouse(std::string_view street, std::string_view house);

    // --- Highlights ---
    // Draws the objects highlighted (blinking between their own and inverted colours, or
    // steady with NoBlink) until cleared. The first inverted drawing follows at once.
    void HighlightObjects(std::span<const int> indices);
    void ClearHighlight();
    const std::vector<int>& Highlighted() const { return highlighted_; }
    // The blink timer's tick: toggles the phase and redraws while something is highlighted;
    // true when the picture changed. After the first tick of a highlight the interval
    // returns to 750 ms (NoBlink: the highlight stays as it is).
    bool BlinkTick();
    int TimerInterval() const { return interval_; }

    // --- Showing objects ---
    // Unless Navigator is set: centres the objects' union box; the scale becomes `scale` when
    // it is >= 0, else the scale that fits them, at most the view's ScaleFind.
    void GoToObjects(std::span<const int> indices, double scale);
    // Centres the objects and zooms in no further than FindScale, or than the current scale
    // when that is already closer, and out as far as they need. One redraw; an empty list
    // leaves the view as it is (and still redraws once).
    void ShowObjects(std::span<const int> indices);
    // As ShowObjects, never zooming in past the current scale.
    void ShowObjectsKeepScale(std::span<const int> indices);
    // Centres a world point at the scale ShowObjects would zoom in to at most.
    void ShowWorldPoint(float x, float y);
    // Shows the world rectangle as large as it fits (the whole map with the extents).
    void ShowRect(float x1, float y1, float x2, float y2);

    // --- Turning ---
    // Turns every object by `degrees` (counter-clockwise on screen) about the view centre;
    // the map's angle becomes angle − degrees, kept within 0 … 360. A turn that is not a
    // finite number is refused.
    void TurnMap(double degrees);
    // Sets the scale and the view's top-left corner, then turns the map to `angle`; one
    // redraw. Values that are not finite, or a scale that is not positive, are refused.
    bool RestoreView(double angle, double scale, float xWind, float yWind);
    double Angle() const { return angle_; }

    // --- Lights ---
    TtrLightManager& HouseLights() { return houseLights_; }
    TtrLightManager& RubricMarkerLights() { return rubricLights_; }
    TtrLightManager& OtherLights() { return otherLights_; }
    // The map side of the directory's rubric markers.
    TRubricMarkers& Markers() { return markers_; }

    // Keeps the user's current object (the edit buffer, MapEditor.h) while something else is
    // loaded into the buffer: saved at construction, restored at destruction, renumbered by
    // every list change in between. Guards nest.
    class TKeepCurrent {
    public:
        explicit TKeepCurrent(TtrCityMap& map);
        ~TKeepCurrent();
        TKeepCurrent(const TKeepCurrent&) = delete;
        TKeepCurrent& operator=(const TKeepCurrent&) = delete;

    private:
        TtrCityMap& map_;
    };

    // Redraws the back buffer (when dirty) and asks the window to repaint.
    void Redraw();

    // --- Events ---
    std::function<void()> OnRepaint;             // the window must repaint
    std::function<void(int ms)> OnTimerInterval; // the blink timer's interval changed
    std::function<void()> OnBlinkOff;            // the highlight was cleared
    std::function<void()> OnHistoryChange;       // kept for hosts; never raised here
    std::function<void()> OnTurned;              // after TurnMap (the mini-map remakes)

private:
    friend class TtrLightManager;
    friend class TtrLight;
    double findLimit() const;
    void showLimited(std::span<const int> indices, double limit);
    void setInterval(int ms);
    void turn(double degrees);
    void listChanged(const map::TListChange& change);

    render::TMapView& view_;
    render::TOrxIcon icons_;
    gazetteer::TGazetteer* gazetteer_ = nullptr;
    std::vector<int> highlighted_;
    int interval_ = kBlinkMs;
    double angle_ = 0;
    std::vector<map::TMapEditor::TState> kept_; // saved current objects, innermost last
    int subscription_ = 0;
    TtrLightManager houseLights_{*this};
    TtrLightManager rubricLights_{*this};
    TtrLightManager otherLights_{*this};
    TRubricMarkers markers_{*this};
};

} // namespace kalvor::citymap
