// SPDX-License-Identifier: MIT
#pragma once
// TObjectPainter: draws one map object through the drawing adapter according to its kind:
// pens and brushes from the record, world points converted to device pixels (outlines
// thinned), bordered objects in two passes, texts, house numbers, raised blocks, pictures
// and notes, and the per-object events.
//
// The painter holds references to the adapter, the options and the events (all owned by
// the map control and outliving the painter) and the per-redraw state the control sets
// before drawing: the view, the draw-time clip rectangle, the blink-copy flag, the icon
// provider and the depth reference line.
#include "mapengine/geometry/MapOptions.h"
#include "mapengine/model/MapObject.h"
#include "mapengine/render/DrawEvents.h"
#include "mapengine/render/DrawObject.h"
#include "mapengine/render/IconProvider.h"
#include "mapengine/render/View3D.h"
#include "mapengine/render/ViewParams.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace kalvor::render {

// True when the object's bounding quadrilateral meets the rectangle: the outcodes of
// corners 1 and 3, or else of corners 2 and 4, have no common bit.
bool QuadMeetsRect(const map::TORXMapObjectMem& object, const TWorldRect& rect);

// The record's border flag (bit 1 of the pen's flags).
inline bool HasBorder(const map::TORXMapObjectMem& o) {
    return (o.Pen.Flags & 2u) != 0;
}

// The text of a house number: "12", or "12/3" with a second house number.
std::string HouseNumberText(const map::TORXMapAddress& address);

// The font colour of a house number: black when the brush's largest channel is at least
// 150, otherwise white.
TColor HouseNumberColor(TColor brush);

class TObjectPainter {
public:
    TObjectPainter(TDrawObject& adapter, const map::tOrxMapOptions& options,
                   const TDrawEvents& events);

    // Per-redraw state.
    TViewParams View;
    TWorldRect Clip;        // draw-time clip rectangle (world)
    bool BlinkCopy = false; // a highlight copy in the inverted phase is being drawn
    // Vertex markers on lines and polygons (with the options' ShowPointsObject).
    bool VertexMarkers = false;
    IIconProvider* Icons = nullptr;
    TDepthLine Depth;

    // Draws the object with pass 0 (outlines/casings of bordered objects) or 1 (their fills
    // and lines).
    void Paint(const map::TORXMapObjectMem& object, int pass);

    // The highlight copy: in the inverted phase, pen and brush colours inverted,
    // OnBlinkObject fired, and drawn with the blink-copy flag; else the object unchanged.
    void PaintHighlight(const map::TORXMapObjectMem& object, int pass, bool invertedPhase);

    // The object's height as drawing sees it: the record's, replaced by OnHeightObject
    // while the 3D view is on (polygons only; 0 for other kinds).
    float HeightOf(const map::TORXMapObjectMem& object) const;
    bool View3DActive() const;

private:
    void paintGroup(const map::TORXMapObjectMem& o);
    void paintPolygon(const map::TORXMapObjectMem& o, int pass);
    void paintLine(const map::TORXMapObjectMem& o, int pass);
    void paintCustomLine(const map::TORXMapObjectMem& o);
    void paintPixels(const map::TORXMapObjectMem& o);
    void paintText(const map::TORXMapObjectMem& o);
    void paintPicture(const map::TORXMapObjectMem& o);
    void paintBezier(const map::TORXMapObjectMem& o, int pass);
    void paintEllipse(const map::TORXMapObjectMem& o, int pass);
    void paintBezierFill(const map::TORXMapObjectMem& o, int pass);
    void paintNote(const map::TORXMapObjectMem& o);
    void paintBlock(float height);
    void paintHouseNumber(const map::TORXMapObjectMem& o, float height, std::uint8_t alpha);
    void drawBordered(const map::TORXMapObjectMem& o, int pass, void (TObjectPainter::*draw)());
    void drawPolygonPoints();
    void paintVertexMarkers(const map::TORXMapObjectMem& o, int pass);
    void drawClosedBezierPoints();

    void setupPen(const map::TORXMapObjectMem& o, int extra);
    void setBrush(const map::TORXMapObjectMem& o);
    std::uint8_t firePaintObject(const map::TORXMapObjectMem& o);
    void setObjectOpacity(std::uint8_t alpha);
    void restoreOpacity();
    QImage decodePicture(const map::TORXMapPicture& picture, double topEdgePx);

    TDrawObject& dc_;
    const map::tOrxMapOptions& options_;
    const TDrawEvents& events_;
    std::vector<QPoint> points_;
    std::vector<TWall> walls_;
    std::vector<QPoint> roof_;
    struct CachedPicture {
        const void* Data = nullptr;
        std::size_t Size = 0;
        int Denominator = 0;
        QImage Image;
    };
    std::vector<CachedPicture> pictures_;
};

} // namespace kalvor::render
