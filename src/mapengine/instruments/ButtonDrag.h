// SPDX-License-Identifier: MIT
#pragma once
// TButtonDrag: the pick tool that also moves the map. A left press (the left button alone)
// in the pick tool, or a right press in the pick or note tool, takes the drag tool for as
// long as the button is held; the map starts to move only once the pointer has gone more
// than 3 pixels sideways or at least 4 pixels up or down from the press. A release before
// that gives the tool back and picks at the release point, as a click. Leaving the map
// during a right-button drag gives the tool back.
//
// The host calls it around TMapInstruments: BeforePress, then the instruments' Press; Move
// decides whether the move reaches the instruments; the instruments' Release, then
// AfterRelease.
#include "mapengine/instruments/MapInstruments.h"

#include <QPoint>

namespace kalvor::instruments {

class TButtonDrag {
public:
    explicit TButtonDrag(TMapInstruments& instruments) : instruments_(instruments) {}

    bool Enabled = true;

    // `onlyButton`: no other button is held.
    void BeforePress(QPoint device, TMouseButton button, bool onlyButton);
    // False while a button drag has not begun: the move must not reach the instruments.
    bool Move(QPoint device);
    // Gives the tool back; a drag that never began picks at `device`. True when it picked.
    bool AfterRelease(QPoint device, TMouseButton button, TShiftState shift);

    // The pointer left the map: a right-button drag ends there (the tool comes back).
    void Leave();

    bool Active() const { return active_; }
    bool Began() const { return began_; }
    // The button of the last press on the map (any tool), mbOther before the first.
    TMouseButton LastPress() const { return lastPress_; }

private:
    TMapInstruments& instruments_;
    bool active_ = false;
    bool began_ = false;
    TMouseButton button_ = mbLeft;
    TMouseButton lastPress_ = mbOther;
    QPoint press_;
};

} // namespace kalvor::instruments
