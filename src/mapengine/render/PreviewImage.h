// SPDX-License-Identifier: MIT
#pragma once
// TPreviewImage: the picture of the mini-map. A base image shows the whole map fitted into
// the preview (only what is large enough to see at that size: no notes, house numbers,
// raised blocks, highlights or vertex markers); over a copy of it a frame marks the part of
// the map the view shows, with cross-hairs through its centre.
//
// The base image is drawn with a renderer and a copy of the map's options of its own, so the
// map's options, drawing state and back buffer are never touched, whatever a drawing event
// handler does. It is remade only when asked (a new size, a new ObjectView, the map changed);
// edits and highlights do not show in it until then. Preview pixels have (0, 0) at the top
// left; the preview scale s is pixels per 100 world units, like the map's Scale.
#include "mapengine/model/MapObject.h"
#include "mapengine/model/WorldRect.h"
#include "mapengine/render/MapView.h"
#include "mapengine/render/RenderTypes.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <functional>

namespace kalvor::render {

class TPreviewImage {
public:
    TColor Color = clWhite; // the frame's colour
    int ObjectView = 0;     // pixels: the culling size of the base image; ≤ 0 = the map's
    // Asked for every object of the base image: clear `visible` to leave it out.
    std::function<void(const map::TORXMapObjectMem& object, bool& visible)> OnFilteredObject;

    // Draws the base image of `view`'s map at `size` (a side below 1 counts as 1): the scale
    // that fits the map's extent, its centre at the preview's centre. False, leaving the
    // previous image, when the extent has no width or height. Exceptions of drawing event
    // handlers pass through; the previous image then stays.
    bool MakeBase(TMapView& view, QSize size);
    // Whether MakeBase is due for this size (the size differs from the base image's or
    // Invalidate was called).
    bool NeedsBase(QSize size) const { return stale_ || size != made_; }
    void Invalidate() { stale_ = true; }

    const QImage& Base() const { return base_; }
    double Scale() const { return s_; }
    // World point of preview pixel (0, 0).
    map::TMapPoint Origin() const { return origin_; }
    // A preview point in world units: p × 100 / s + origin.
    map::TMapPoint ToWorld(QPointF p) const;
    // A world rectangle in preview pixels (left, top, right, bottom).
    QRectF ToPreview(const map::TWorldRect& r) const;
    // The base image with the frame of the view rectangle `view` (world units) drawn over it:
    // cross-hairs through its centre (dotted in Color, each with a black line beside it),
    // then the rectangle in black 5 px, navy 4 px and Color 3 px.
    QImage Compose(const map::TWorldRect& view) const;

private:
    QImage base_;
    QSize made_;
    bool stale_ = true;
    double s_ = 0;
    map::TMapPoint origin_;
};

} // namespace kalvor::render
