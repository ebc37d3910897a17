// SPDX-License-Identifier: MIT
#pragma once
// TMapOverlays: what the map control paints over its back buffer, in this order: the measure
// line with its length label; the region outline; the autoscroll anchor and the guide grid;
// the selection frames; the editing handles (a slot for the editing instruments); the lens
// rectangle.
//
// Overlays are drawn afresh at every paint onto a copy of the back buffer in an RGB32 image;
// XOR pens (white inverts, the background colour shows dotted frames) keep their look on any
// map colour, and nothing is ever erased by drawing it twice. Device pixels, y down.
// References given to the constructor are not owned and must outlive this object.
#include "mapengine/geometry/MapLookup.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/RenderTypes.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <functional>

namespace kalvor::instruments {

inline constexpr render::TColor clSilver = 0xC0C0C0;
inline constexpr render::TColor clNavy = 0x800000;

class TMapOverlays {
public:
    TMapOverlays(render::TMapView& view, map::TMapLookup& lookup,
                 const TMapInstruments& instruments);

    // The guide grid (drawn when the options' mpGuideLines is on): line colour and spacing in
    // pixels; lines more than 20 pixels apart are labelled with their world coordinate.
    render::TColor GuideColor = clSilver;
    int GuideStepX = 50;
    int GuideStepY = 50;
    // The editing instruments draw their handles here, after the selection frames.
    std::function<void(QPainter& painter)> OnPaintHandles;

    // Draws every overlay with `painter` (on an RGB32 image in device pixels; the caller
    // sets any clip).
    void Draw(QPainter& painter) const;
    // Puts the back buffer's pixels of `area` into `target` and draws the overlays over
    // them once, clipped to `area` (a window paint's region, or one rectangle); the rest of
    // `target` is left alone. `target` becomes RGB32 of the control's size when it is not.
    void Compose(QImage& target, const QRegion& area) const;
    // The window's picture: the back buffer with every overlay (RGB32).
    QImage WindowImage() const;

private:
    void drawMeasure(QPainter& p) const;
    void drawRegion(QPainter& p) const;
    void drawAnchorAndGuides(QPainter& p) const;
    void drawSelection(QPainter& p) const;
    void drawLens(QPainter& p) const;

    render::TMapView& view_;
    map::TMapLookup& lookup_;
    const TMapInstruments& instruments_;
};

// A guide label: the number with two decimals, "," and thin groups of thousands.
QString GuideNumberText(double value);

} // namespace kalvor::instruments
