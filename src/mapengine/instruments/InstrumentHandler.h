// SPDX-License-Identifier: MIT
#pragma once
// Pointer handling that other areas add to the map control for their own instruments: the
// drawing and editing instruments, notes and text labels, the graph overlay. A handler is
// registered for an instrument (TMapInstruments::SetHandler) and gets that instrument's
// events after the control's own handling (edge scrolling and autoscroll come first; a press
// consumed by scrolling never arrives). Every member does nothing unless overridden.
#include "mapengine/instruments/Instrument.h"
#include "mapengine/model/MapTypes.h"

#include <QPoint>

namespace kalvor::instruments {

struct TPointerEvent {
    QPoint Device;        // control pixels
    map::TMapPoint World; // the same point in world units
    TMouseButton Button;  // of a press, release or double click; of the last press for a move
    TShiftState Shift;
};

class IInstrumentHandler {
public:
    virtual ~IInstrumentHandler() = default;
    virtual void Press(const TPointerEvent&) {}
    virtual void Move(const TPointerEvent&) {}
    virtual void Release(const TPointerEvent&) {}
    // A double click while the cancel action is orxDblClick: finish what is being drawn.
    virtual void DoubleClick(const TPointerEvent&) {}
    // The user chose another instrument (SetInstrument; a temporary tool such as the drag
    // held by a button does not count): finish what is in progress.
    virtual void Leave() {}
};

// What object editing adds to a press of the pick instrument, around its selection
// (TMapInstruments::SetPickEditing).
class IPickEditing {
public:
    virtual ~IPickEditing() = default;
    // First of all: true when the press hit a handle of the selected object; the press ends
    // there (no selection).
    virtual bool PressHandles(const TPointerEvent&) = 0;
    // Just before the selection.
    virtual void BeforeSelect(const TPointerEvent&) = 0;
    // Just after it: the object found (-1: none) and the current object before the press.
    virtual void AfterSelect(const TPointerEvent&, int found, int previous) = 0;
};

} // namespace kalvor::instruments
