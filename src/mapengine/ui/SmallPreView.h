// SPDX-License-Identifier: MIT
#pragma once
// TSmallPreView: the mini-map. It shows the whole map of the TDataMap it is bound to
// (TDataMap::SetSmallView) with a frame where the map's view is; a left press, and moves while
// the button is held, centre the map on that point at its current scale. Without a map, or
// with an empty one, it shows the map's background colour.
//
// The picture is a render::TPreviewImage; it is redrawn when the preview's size or
// ObjectView changes, when the map's extent changes and when the map asks (RemakeSmallView).
#include "mapengine/model/WorldRect.h"
#include "mapengine/render/PreviewImage.h"

#include <QPointer>
#include <QWidget>

namespace kalvor::mapui {

class TDataMap;

class TSmallPreView : public QWidget {
    Q_OBJECT

public:
    explicit TSmallPreView(QWidget* parent = nullptr);
    ~TSmallPreView() override;

    TDataMap* Map() const { return map_; }
    render::TPreviewImage& Picture() { return picture_; }

    // The frame's colour (white at construction).
    render::TColor Color() const { return picture_.Color; }
    void SetColor(render::TColor c);
    // Culling size of the picture in pixels; 0 = the map's own. A new value of 0 or more
    // redraws the picture.
    int ObjectView() const { return picture_.ObjectView; }
    void SetObjectView(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TDataMap;
    void centreMapAt(QPointF point);

    QPointer<TDataMap> map_; // set by TDataMap::SetSmallView
    render::TPreviewImage picture_;
    map::TWorldRect madeFor_; // the map's extent when the picture was made
    bool tracking_ = false;
};

} // namespace kalvor::mapui
