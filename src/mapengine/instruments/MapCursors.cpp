// SPDX-License-Identifier: MIT
#include "mapengine/instruments/MapCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>

namespace kalvor::instruments {
namespace {

// Every cursor image is a 32×32 premultiplied ARGB square that stays transparent where nothing is
// drawn. kCentre is its middle, the point the arrows are rotated about.
constexpr int kSize = 32;
constexpr QPointF kCentre(16, 16);

QImage blank(int size = kSize) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Screen angle in degrees (clockwise, y down) of a scroll direction 0..7.
double directionAngle(int direction) {
    // The index is masked with 7, so any int selects an entry. Directions 0–7 are left, up, right,
    // down, left-up, right-up, right-down, left-down; with y down, 270° points up and 225° points
    // up-left.
    static constexpr double angles[8] = {180, 270, 0, 90, 225, 315, 45, 135};
    return angles[direction & 7];
}

// Fills `path` black with a white rim, as cursors are drawn to show on any map colour.
void outlined(QPainter& p, const QPainterPath& path, qreal rim = 2) {
    // The white pen is twice the rim width because half the stroke lies inside the path, where the
    // black fill covers it. That leaves `rim` pixels of white outside the shape.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(path, QPen(Qt::white, rim * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, Qt::black);
}

// A solid arrow from the centre towards the edge, its tip the hot spot.
TCursorImage zoneArrow(int direction) {
    // The hot spot is the rotated tip, rounded and clamped into the image. Direction 2 (0°) puts
    // it at (30,16) and direction 0 (180°) at (2,16).
    QPainterPath arrow; // pointing right, tip at (14, 0) from the centre
    arrow.moveTo(14, 0);
    arrow.lineTo(2, -10);
    arrow.lineTo(2, -4);
    arrow.lineTo(-12, -4);
    arrow.lineTo(-12, 4);
    arrow.lineTo(2, 4);
    arrow.lineTo(2, 10);
    arrow.closeSubpath();
    QTransform t;
    t.translate(kCentre.x(), kCentre.y());
    t.rotate(directionAngle(direction));
    TCursorImage c{blank(), {}};
    QPainter p(&c.Image);
    outlined(p, t.map(arrow));
    const QPointF tip = t.map(QPointF(14, 0));
    c.HotSpot = QPoint(std::clamp(int(std::lround(tip.x())), 0, kSize - 1),
                       std::clamp(int(std::lround(tip.y())), 0, kSize - 1));
    return c;
}

// The autoscroll cursors: a ring round the centre with a small arrow in the direction.
TCursorImage scrollArrow(int direction) {
    // A dot of radius 3 at the centre plus a small triangle whose tip lies 14 px out. Unlike the
    // zone arrows, the hot spot stays at the centre in every direction.
    QPainterPath path;
    path.addEllipse(kCentre, 3, 3);
    QPainterPath arrow;
    arrow.moveTo(14, 0);
    arrow.lineTo(7, -6);
    arrow.lineTo(7, 6);
    arrow.closeSubpath();
    QTransform t;
    t.translate(kCentre.x(), kCentre.y());
    t.rotate(directionAngle(direction));
    path.addPath(t.map(arrow));
    TCursorImage c{blank(), QPoint(16, 16)};
    QPainter p(&c.Image);
    outlined(p, path);
    return c;
}

// The handle and the ring are each stroked wide in white, then narrower in black, to give the rim.
// The hot spot is the lens centre (12,12), not the image middle, and the glass has a translucent
// white fill (alpha 90).
TCursorImage lens() {
    TCursorImage c{blank(), QPoint(12, 12)};
    QPainter p(&c.Image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath handle;
    handle.moveTo(19, 19);
    handle.lineTo(29, 29);
    p.strokePath(handle, QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(handle, QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.setPen(QPen(Qt::white, 5));
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.setPen(QPen(Qt::black, 2.5));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(8, 12), QPointF(16, 12)); // "+": the lens zooms in
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    return c;
}

// Palm, fingers and thumb overlap. Winding fill plus simplified() merges them into one outline, so
// the white rim runs only round the outside and not between the fingers. The two outer fingers
// start 3 px lower.
TCursorImage hand() {
    TCursorImage c{blank(), QPoint(16, 16)};
    QPainter p(&c.Image);
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 14, 16, 13), 5, 5); // palm
    for (int f = 0; f < 4; ++f)                       // fingers
        path.addRoundedRect(QRectF(8 + f * 4, 5 + (f == 0 || f == 3 ? 3 : 0), 3.6, 13), 1.8, 1.8);
    path.addRoundedRect(QRectF(3, 15, 9, 3.6), 1.8, 1.8); // thumb
    path.setFillRule(Qt::WindingFill);
    outlined(p, path.simplified(), 1.5);
    return c;
}

// The cross arms leave a gap round the centre, marked by a one-pixel dot. The ruler ticks at x =
// 22..30 step 2 are long (down to 25) at 22, 26 and 30, where x % 4 == 2. The +0.5 centres each
// one-pixel line on a pixel column.
TCursorImage measure() {
    TCursorImage c{blank(), QPoint(16, 16)};
    QPainter p(&c.Image);
    QPainterPath cross;
    cross.addRect(QRectF(15, 2, 2, 11));
    cross.addRect(QRectF(15, 19, 2, 11));
    cross.addRect(QRectF(2, 15, 11, 2));
    cross.addRect(QRectF(19, 15, 11, 2));
    cross.addRect(QRectF(15.5, 15.5, 1, 1));
    // A small ruler below right of the cross: the measuring cursor.
    QPainterPath ruler;
    ruler.addRect(QRectF(20, 22, 11, 5));
    outlined(p, cross, 1);
    outlined(p, ruler, 1);
    p.setPen(QPen(Qt::white, 1));
    for (int x = 22; x <= 30; x += 2)
        p.drawLine(QPointF(x + 0.5, 22), QPointF(x + 0.5, x % 4 == 2 ? 25 : 24));
    return c;
}

// A 270° arc starting at 60° is turned into a 3 px wide outline shape. The arrow head is placed at
// the arc's end through currentPosition(), and simplified() joins head and stroke before
// outlining.
TCursorImage rotate() {
    TCursorImage c{blank(), QPoint(16, 16)};
    QPainter p(&c.Image);
    QPainterPath arc;
    arc.arcMoveTo(QRectF(6, 6, 20, 20), 60);
    arc.arcTo(QRectF(6, 6, 20, 20), 60, 270);
    QPainterPathStroker stroker;
    stroker.setWidth(3);
    QPainterPath path = stroker.createStroke(arc);
    QPainterPath head;
    const QPointF end = arc.currentPosition();
    head.moveTo(end + QPointF(-6, -2));
    head.lineTo(end + QPointF(5, -4));
    head.lineTo(end + QPointF(2, 6));
    head.closeSubpath();
    path.addPath(head);
    path.setFillRule(Qt::WindingFill);
    outlined(p, path.simplified(), 1);
    return c;
}

// Four copies of one arrow, rotated in 90° steps about the centre, plus a 6×6 centre square are
// filled as one path.
TCursorImage movePixel() {
    TCursorImage c{blank(), QPoint(16, 16)};
    QPainter p(&c.Image);
    QPainterPath path;
    for (int d = 0; d < 4; ++d) {
        QPainterPath arrow;
        arrow.moveTo(14, 0);
        arrow.lineTo(8, -5);
        arrow.lineTo(8, -1);
        arrow.lineTo(4, -1);
        arrow.lineTo(4, 1);
        arrow.lineTo(8, 1);
        arrow.lineTo(8, 5);
        arrow.closeSubpath();
        QTransform t;
        t.translate(kCentre.x(), kCentre.y());
        t.rotate(90.0 * d);
        path.addPath(t.map(arrow));
    }
    path.addRect(QRectF(13, 13, 6, 6));
    path.setFillRule(Qt::WindingFill);
    outlined(p, path, 1);
    return c;
}

// The path is built along +x from the tip and rotated −45°, so the tool points from the hot spot
// (2,29) towards the upper right.
TCursorImage eyedropper() {
    TCursorImage c{blank(), QPoint(2, 29)};
    QPainter p(&c.Image);
    QTransform t;
    t.translate(2, 29);
    t.rotate(-45);
    QPainterPath path; // along +x from the tip
    path.moveTo(0, 0);
    path.lineTo(6, -2);
    path.lineTo(22, -2);
    path.lineTo(22, 2);
    path.lineTo(6, 2);
    path.closeSubpath();
    path.addRoundedRect(QRectF(22, -5, 14, 10), 3, 3);
    path.setFillRule(Qt::WindingFill);
    outlined(p, t.map(path), 1);
    return c;
}

// The offset from crZoneLeft or crScrollLeft gives the direction 0–7, which relies on each group
// of eight cursors being numbered in a row. Other cursor numbers get an empty-initialized
// TCursorImage.
TCursorImage make(int cursor) {
    if (cursor >= crZoneLeft && cursor <= crZoneLeftDown) return zoneArrow(cursor - crZoneLeft);
    if (cursor >= crScrollLeft && cursor <= crScrollLeftDown)
        return scrollArrow(cursor - crScrollLeft);
    switch (cursor) {
    case crLinza:
        return lens();
    case crRotate:
        return rotate();
    case crMovePixel:
        return movePixel();
    case crEyedropper:
        return eyedropper();
    case crHand:
        return hand();
    case crMeasure:
        return measure();
    default:
        return {};
    }
}

} // namespace

// The table is indexed from crZoneLeft and relies on the enum running through eight zone arrows,
// Linza, Rotate, MovePixel, eight scroll arrows, Eyedropper and Hand (21 names). crMeasure is
// handled separately, and every other number gets an empty view.
std::string_view CursorName(int cursor) {
    static constexpr std::string_view names[] = {
        "ORXLEFT",      "ORXUP",         "ORXRight",        "ORXDown",        "ORXLeftUp",
        "ORXRightUp",   "ORXRightDown",  "ORXLeftDown",     "Linza",          "Rotate",
        "MovePixel",    "ORXSCRLEFT",    "ORXSCRUP",        "ORXSCRRIGHT",    "ORXSCRDOWN",
        "ORXSCRLEFTUP", "ORXSCRRIGHTUP", "ORXSCRRIGHTDOWN", "ORXSCRLEFTDOWN", "EYEDROPPER",
        "ORXHAND"};
    if (cursor >= crZoneLeft && cursor <= crHand) return names[cursor - crZoneLeft];
    if (cursor == crMeasure) return "MEASURE";
    return {};
}

// Images are made on first request and kept. Returned references stay valid because inserting into
// std::map does not move its existing nodes.
const TCursorImage& CursorImage(int cursor) {
    static std::map<int, TCursorImage> cache;
    auto it = cache.find(cursor);
    if (it == cache.end()) it = cache.emplace(cursor, make(cursor)).first;
    return it->second;
}

// The 28 px mark is made once, on first call: a circle of radius 12.5 with a translucent white
// fill, a centre dot and four black triangles whose tips lie 11 px out.
const QImage& ScrollMarkImage() {
    static const QImage mark = [] {
        QImage image = blank(28);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(14, 14), 12.5, 12.5);
        QPainterPath marks;
        marks.addEllipse(QPointF(14, 14), 2, 2);
        for (int d = 0; d < 4; ++d) {
            QPainterPath tri;
            tri.moveTo(11, 0);
            tri.lineTo(6, -4);
            tri.lineTo(6, 4);
            tri.closeSubpath();
            QTransform t;
            t.translate(14, 14);
            t.rotate(90.0 * d);
            marks.addPath(t.map(tri));
        }
        p.fillPath(marks, Qt::black);
        return image;
    }();
    return mark;
}

} // namespace kalvor::instruments
