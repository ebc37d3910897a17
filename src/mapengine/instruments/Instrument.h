// SPDX-License-Identifier: MIT
#pragma once
// What the map control does with the mouse: its current instrument, the buttons and the
// shift state the instruments are fed with.
#include <cstdint>

namespace kalvor::instruments {

// The numbers are the ones stored and exchanged with hosts; do not renumber.
enum TInstrument : std::uint8_t {
    iNone = 0,
    iMeasure = 1,   // distance measuring
    iPick = 2,      // selecting objects by click
    iPolygon = 3,   // drawing instruments (object editing)
    iRectangle = 4, //
    iLine = 5,      //
    iPixel = 6,     // no mouse action
    iBezier = 7,    //
    iBezierFill = 8,
    iEllipse = 9,
    iText = 10,        // text labels and notes (their dialogs)
    iBitmap = 11,      // pictures (object editing)
    iZametka = 12,     //
    iLinza = 13,       // lens: zoom by a rectangle or a click
    iRegion = 14,      // selection by a drawn outline
    iRegionRect = 15,  // selection by a rubber-band rectangle
    iDragMap = 16,     // moving the map
    iGraphVertex = 17, // graph overlay
    iGraphEdge = 18,
    iGraphModify = 19,
};
inline constexpr int kInstrumentCount = 20;

enum TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2, mbOther = 3 };

// Keys and buttons held with a pointer event.
enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
using TShiftState = unsigned; // TShiftFlag bits

} // namespace kalvor::instruments
