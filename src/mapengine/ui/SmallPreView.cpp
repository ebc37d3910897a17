// SPDX-License-Identifier: MIT
#include "mapengine/ui/SmallPreView.h"

#include "mapengine/ui/DataMap.h"

#include <QMouseEvent>
#include <QPainter>

namespace kalvor::mapui {

TSmallPreView::TSmallPreView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

TSmallPreView::~TSmallPreView() {
    // Unbinds only when the map still points at this preview, so a map that has since been given
    // another preview keeps it.
    if (map_ && map_->SmallView() == this) map_->SetSmallView(nullptr);
}

void TSmallPreView::SetColor(render::TColor c) {
    picture_.Color = c;
    update();
}

void TSmallPreView::SetObjectView(int pixels) {
    const bool changed = pixels != picture_.ObjectView;
    picture_.ObjectView = pixels;
    // The new value is always stored, but the picture is only rebuilt for a real change to a value
    // of 0 or more.
    if (changed && pixels >= 0) {
        picture_.Invalidate();
        update();
    }
}

void TSmallPreView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TDataMap* map = map_.data();
    // map_ is a QPointer and becomes null when the map is destroyed; in that case, or when the map
    // has no objects, the widget is filled with the map's background colour, or green when there
    // is no map.
    if (map == nullptr || map->MapView().Map().Objects.empty()) {
        const render::TColor c =
            map ? map->MapView().Renderer().BackgroundColor() : render::clGreen;
        p.fillRect(rect(), QColor(render::RedOf(c), render::GreenOf(c), render::BlueOf(c)));
        return;
    }
    render::TMapView& view = map->MapView();
    const map::TWorldRect& extent = view.View().Extents();
    // madeFor_ is updated only when MakeBase succeeds, so a failed build is tried again on the
    // next paint.
    if (picture_.NeedsBase(size()) || extent != madeFor_) {
        if (picture_.MakeBase(view, size())) madeFor_ = extent;
    }
    // Compose lays the frame of the main view's current rectangle over the stored base picture, so
    // moving the view needs no rebuild of the base.
    p.drawImage(0, 0, picture_.Compose(view.View().ViewRect()));
}

void TSmallPreView::centreMapAt(QPointF point) {
    // Without a base picture there is no mapping from preview pixels to world coordinates, so the
    // click is ignored. The main view keeps its current scale and is only moved.
    if (!map_ || picture_.Base().isNull()) return;
    const map::TMapPoint w = picture_.ToWorld(point);
    map::TViewGeometry& v = map_->MapView().View();
    v.MoveToPoint(v.Scale(), w.X, w.Y);
    update();
}

void TSmallPreView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // While tracking_ is set, every mouse move re-centres the map, until the left button is
    // released.
    tracking_ = true;
    centreMapAt(event->position());
}

void TSmallPreView::mouseMoveEvent(QMouseEvent* event) {
    if (tracking_) centreMapAt(event->position());
}

void TSmallPreView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) tracking_ = false;
}

} // namespace kalvor::mapui
