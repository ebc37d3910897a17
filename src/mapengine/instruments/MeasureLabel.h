// SPDX-License-Identifier: MIT
#pragma once
// The length label of the measuring instrument: its text, and where and at which angle it
// sits on the last segment of the measure line. The label runs along the segment, is never
// upside down, and is centred on the middle of the part of the segment inside the control.
// Device pixels, y down; angles in degrees counter-clockwise as seen on screen.
#include "mapengine/geometry/MapOptions.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

namespace kalvor::instruments {

// "L= " + the length in metres with one decimal and "," ("L= 400,0 m.").
QString MeasureLabelText(double metres);

// FontSystem with a character height of MeasureFontSize pixels, normal weight; smoothed only
// when the drawing adapter smooths (UseGDIPlus).
QFont MeasureLabelFont(const map::tOrxMapOptions& options);

struct TMeasureLabel {
    bool Visible = false; // false when the segment has no length or lies wholly outside
    QString Text;
    double Angle = 0;    // of the text, after turning: in (−90, 90] or (270, 360)
    bool Turned = false; // the segment points left: the text runs from its end to its start
    QPointF Origin;      // top-left corner of the text in the text's own frame
    QLineF Clipped;      // the segment clipped to the control
    QRect Bounds;        // device pixels the label covers, its 4-pixel outline included
};

// Lays the label for the segment from → to (device pixels) in a control of size `control`.
TMeasureLabel LayoutMeasureLabel(QPointF from, QPointF to, const QString& text, QSize control,
                                 const QFont& font);

} // namespace kalvor::instruments
