// SPDX-License-Identifier: MIT
#pragma once
// The status bar's selection display as texts: a picture for the kind, a caption, the main
// value and an extra (info) value. A value that can be clicked is drawn as a link; clicking
// the main value shows the stop (a stop) or the street (a building or a street), clicking
// the info value shows the house. Texts UTF-8 (data converted from CP1251).
#include "gazetteer/Selection.h"

#include <optional>
#include <string>

namespace kalvor::gazetteer {

struct TMeasuring {
    double total = 0;       // metres
    double lastSegment = 0; // metres
};

struct TSelectionDisplay {
    int picture = 13;
    std::string caption;
    bool valueShown = false;
    std::string value;
    bool valueLink = false;
    bool infoShown = false;
    std::string info;
    bool infoLink = false;
};

// While measuring the lengths replace the selection.
TSelectionDisplay selectionDisplay(const TSelection& selection,
                                   const std::optional<TMeasuring>& measuring = std::nullopt);

// Width in pixels of the spacer after the labels: 270 minus their widths, at least 0.
int selectionSpacerWidth(int labelsWidth);

} // namespace kalvor::gazetteer
