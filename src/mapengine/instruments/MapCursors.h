// SPDX-License-Identifier: MIT
#pragma once
// The map control's cursors, identified by number as hosts register and exchange them:
// 1000–1007 the edge-scroll zones (zone code − 1000 is the scroll direction), 1008 the lens,
// 1009–1010 editing handles, 1011–1018 autoscroll directions (1011 + direction), 1019 the
// eyedropper, 1020 the hand of the drag instrument; 2000 is the measuring cursor a host adds.
// 0 is the window system's default arrow; negative numbers are its sizing shapes.
//
// The pictures are drawn in code: 32 × 32 ARGB images with a stated hot spot (the pixel the
// pointer position refers to). Needs Qt Gui (no window).
#include <QImage>
#include <QPoint>

#include <string_view>

namespace kalvor::instruments {

enum TMapCursor : int {
    crDefault = 0,
    crZoneLeft = 1000,
    crZoneUp = 1001,
    crZoneRight = 1002,
    crZoneDown = 1003,
    crZoneLeftUp = 1004,
    crZoneRightUp = 1005,
    crZoneRightDown = 1006,
    crZoneLeftDown = 1007,
    crLinza = 1008,
    crRotate = 1009,
    crMovePixel = 1010,
    crScrollLeft = 1011,
    crScrollUp = 1012,
    crScrollRight = 1013,
    crScrollDown = 1014,
    crScrollLeftUp = 1015,
    crScrollRightUp = 1016,
    crScrollRightDown = 1017,
    crScrollLeftDown = 1018,
    crEyedropper = 1019,
    crHand = 1020,
    crMeasure = 2000,
    // The window system's own shapes for the editing handles (negative: no picture here).
    crSizeAll = -9,
    crSizeNWSE = -8,
    crSizeNS = -7,
    crSizeNESW = -6,
    crSizeWE = -5,
};

struct TCursorImage {
    QImage Image; // 32 × 32, ARGB32 premultiplied; null for crDefault and unknown numbers
    QPoint HotSpot;
};

// The resource name a cursor number stands for ("ORXLEFT", "Linza", "MEASURE", …); empty
// for numbers that are not map cursors.
std::string_view CursorName(int cursor);

// The picture of a map cursor (cached after the first call; main thread only).
const TCursorImage& CursorImage(int cursor);

// The "ScrollM" marker drawn at the autoscroll anchor: 28 × 28 with transparency, drawn
// centred on the anchor.
const QImage& ScrollMarkImage();

} // namespace kalvor::instruments
