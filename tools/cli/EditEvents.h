// SPDX-License-Identifier: MIT
#pragma once
// The pointer events kalvor-cli edit replays, as written on its command line, separated by
// ";" (device pixels):
//   tool NAME                   pick, polygon, line, rectangle, ellipse, bezier, bezierfill
//   press X,Y[,right][,shift]   a button goes down (the left one unless "right")
//   move X,Y[,shift]            the pointer moves
//   release X,Y                 the button of the last press comes up
//   dblclick X,Y                a double click of the left button
//   menu NAME                   an item of the menu the last right press built
#include "mapengine/instruments/Instrument.h"

#include <QPoint>

#include <string>
#include <vector>

namespace kalvor::cli {

struct TEditEvent {
    enum TKind { Tool, Press, Move, Release, DoubleClick, Menu } Kind = Move;
    QPoint At;
    bool Right = false, Shift = false;
    instruments::TInstrument Instrument = instruments::iPick; // of a tool event
    std::string Name;                                         // of a menu event
};

// The events of `text`; on a fault an empty list and `error` names the event.
std::vector<TEditEvent> ParseEditEvents(const std::string& text, std::string& error);

} // namespace kalvor::cli
