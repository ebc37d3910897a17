// SPDX-License-Identifier: MIT
#include "mapengine/instruments/MeasureLabel.h"

#include "mapengine/render/FontFaces.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalvor::instruments {
namespace {

// Liang–Barsky: the part of the segment inside [0, w] × [0, h]; false when none.
bool clipToRect(QPointF& a, QPointF& b, double w, double h) {
    // The four p/q pairs stand for the left, right, top and bottom edges; q is the point's
    // distance inside that edge.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x(), w - a.x(), a.y(), h - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to an edge (p == 0) is wholly outside when its start lies beyond that
        // edge.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // An entering edge raises t0 and a leaving edge lowers t1; when they cross, nothing is
        // inside. For a = (-10,5), b = (10,5) and w = 20: the left edge gives r = 0.5, so a
        // becomes (0,5).
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    // The start is copied because a is overwritten before b is computed from it.
    const QPointF start = a;
    a = start + QPointF(dx * t0, dy * t0);
    b = start + QPointF(dx * t1, dy * t1);
    return true;
}

} // namespace

QString MeasureLabelText(double metres) {
    char buffer[64];
    // 400 becomes "400.0", then "L= 400,0 m.".
    std::snprintf(buffer, sizeof buffer, "%.1f", metres);
    QString number = QString::fromLatin1(buffer);
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("L= ") + number + QStringLiteral(" m.");
}

QFont MeasureLabelFont(const map::tOrxMapOptions& options) {
    QFont font(render::MapFontFamily(options.FontSystem));
    // The pixel size is at least 1.
    font.setPixelSize(std::max(1, options.MeasureFontSize));
    font.setWeight(QFont::Normal);
    font.setKerning(false);
    font.setStyleStrategy(options.UseGDIPlus ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

TMeasureLabel LayoutMeasureLabel(QPointF from, QPointF to, const QString& text, QSize control,
                                 const QFont& font) {
    TMeasureLabel label;
    label.Text = text;
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    // A zero-length segment returns the text with Visible false.
    if (dx == 0 && dy == 0) return label;
    QPointF a = from, b = to;
    if (!clipToRect(a, b, control.width(), control.height())) return label;
    // dy is negated because y grows downwards. A segment going up and right (dx = 10, dy = -10)
    // gives 45.
    double angle = std::atan2(-dy, dx) * 180.0 / M_PI;
    if (angle < 0) angle += 360;
    // Angles in (90, 270] are turned by 180 so the text is never upside down: 180 becomes 0 and
    // 200 becomes 20.
    if (angle > 90 && angle <= 270) {
        angle -= 180;
        label.Turned = true;
    }
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double length = std::hypot(dx, dy);
    const QPointF unit(dx / length, dy / length);
    const QPointF middle = (a + b) / 2;
    // The origin goes half the text width back along the segment, or forward when turned because
    // the text then runs against it. This centres the text on the middle of the clipped part.
    label.Origin = middle + unit * (label.Turned ? width / 2 : -width / 2);
    label.Angle = angle;
    label.Clipped = QLineF(a, b);
    label.Visible = true;
    QTransform t;
    t.translate(label.Origin.x(), label.Origin.y());
    t.rotate(-angle);
    // A 3-pixel margin around the text is rotated like the text, and 1 more pixel is added on each
    // side of its bounding rectangle.
    const QRectF box(-3, -3, width + 6, metrics.ascent() + metrics.descent() + 6);
    label.Bounds = t.map(QPolygonF(box)).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    return label;
}

} // namespace kalvor::instruments
