// SPDX-License-Identifier: MIT
#pragma once
// TViewGeometry: which part of the world the map control shows and at which magnification,
// without any window. The control's size in pixels is an input (SetControlSize); the widget
// that holds this object passes its size on every resize and turns the hooks into redraws.
//
// Units: world coordinates are single-precision world units (X right, Y down); `Scale` is
// pixels per 100 world units; pixel coordinates have (0, 0) at the control's top-left.
// The scale is always positive and finite: setters refuse other values, and every operation
// that computes a scale guards its divisors.
#include "mapengine/geometry/ScrollDirection.h"
#include "mapengine/model/MapObject.h"
#include "mapengine/model/WorldRect.h"

#include <cstdint>
#include <functional>
#include <span>

namespace kalvor::map {

class TViewGeometry {
public:
    // --- View state ---
    double Scale() const { return scale_; }
    float XWind() const { return xWind_; }
    float YWind() const { return yWind_; }
    double K() const { return k_; } // Scale × 0.01: pixels per world unit
    int ControlWidth() const { return width_; }
    int ControlHeight() const { return height_; }
    // World size of the view: control size × 100 / Scale.
    float ViewWidth() const;
    float ViewHeight() const;
    TWorldRect ViewRect() const; // XWind, YWind, XWind + ViewWidth, YWind + ViewHeight

    std::int32_t Mashtab = 0;     // metres per 1000 world units; 0 until a map or caller sets it
    std::int32_t ScaleFind = 800; // the largest scale LocateObjects chooses by itself

    // Resizing keeps XWind/YWind (the top-left corner stays put). Negative sizes count as 0.
    void SetControlSize(int widthPx, int heightPx);

    // Keeps the view centre, fires OnChangeScale and OnViewChanged (also when unchanged).
    // Returns false, changing nothing, for a value that is not positive and finite.
    bool SetScale(double scale);
    void SetXWind(float x); // fires OnViewChanged
    void SetYWind(float y); // fires OnViewChanged
    // Sets both corners and the scale as stored (no centre keeping); used when a saved view
    // is restored. Refuses a scale that is not positive and finite.
    bool RestoreView(double scale, float xWind, float yWind);

    // --- Conversion (single precision, in place) ---
    void ScreenToWorld(float& x, float& y) const;
    void WorldToScreen(float& x, float& y) const;
    void ViewCentre(float& x, float& y) const;

    // --- Whole-view operations ---
    // Shows the world rectangle as large as it fits, centred. A zero side counts as 1 world
    // unit; a control without width or height keeps its scale (only the centre moves).
    void ZoomToRect(float x1, float y1, float x2, float y2);
    // Makes (x, y) the view centre at `scale` (refused when not positive). At the current
    // scale and less than one control size away the move is a pixel scroll: OnScrollByPixels
    // receives the direction and the whole-pixel amounts; without a handler the view corners
    // move by those pixels. Returns whether the view changed.
    bool MoveToPoint(double scale, float x, float y);
    // Centres and zooms on the listed objects of `objects` (indices past the end are
    // skipped; an empty list does nothing). `scale` > 0 is used as given; otherwise the scale
    // that fits them, at most ScaleFind.
    void LocateObjects(const TOrxMapList& objects, std::span<const int> indices, double scale);

    // --- Extents of the map ---
    const TWorldRect& Extents() const { return extents_; }
    void ComputeExtents(const TOrxMapList& objects);            // all 0 for an empty list
    void ExtendExtents(float x1, float y1, float x2, float y2); // never shrinks
    void SetExtents(const TWorldRect& r) { extents_ = r; }

    // Length in metres of the polyline through the first `count` points (clamped to the
    // array): world length × Mashtab / 1000; 0 with fewer than 2 points.
    double PathLength(std::span<const TMapPoint> points, std::size_t count) const;
    double PathLength(std::span<const TMapPoint> points) const {
        return PathLength(points, points.size());
    }

    // The view part of clearing the map: extents and corners 0, the scale stored as 99,
    // then scale 100 applied through SetScale (so the corners end slightly above 0).
    void ResetView();

    // --- Events ---
    std::function<void()> OnChangeScale; // after every SetScale
    std::function<void()> OnViewChanged; // the view moved or zoomed: redraw everything
    std::function<void(TScrollDirection direction, int dx, int dy)> OnScrollByPixels;

private:
    void applyPixelScroll(TScrollDirection direction, int dx, int dy);
    double scale_ = 100.0;
    double k_ = 1.0;
    float xWind_ = 0, yWind_ = 0;
    int width_ = 305, height_ = 305; // the control is created 305 × 305 pixels
    TWorldRect extents_;
};

// The box around a record's quad.
TWorldRect QuadBounds(const TORXMapObjectMem& object);

} // namespace kalvor::map
