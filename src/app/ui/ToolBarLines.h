// SPDX-License-Identifier: MIT
#pragma once
// The lines of tool bars in a dock of a main window, as layout.ini keeps them: a bar's line
// counts from the window edge (0 is the line at the edge), its position is its offset along
// the line. Lines are read from where the bars stand (the window must have been laid out)
// and set by putting the bars back into the dock line by line, each line in the order of
// its bars' positions.
#include <QMainWindow>
#include <QToolBar>

#include <vector>

namespace kalvor {

using ToolBarLineList = std::vector<std::vector<QToolBar*>>; // from the edge; along a line

// The shown, docked bars of a dock, line by line from the window edge.
ToolBarLineList toolBarLines(const QMainWindow& window, Qt::ToolBarArea area);
// The bar's line in its dock, from the edge; -1 when it is hidden or floating.
int toolBarLine(const QMainWindow& window, QToolBar* bar);
// The bar's offset along its line (pixels from the line's start).
int toolBarPosition(const QMainWindow& window, QToolBar* bar);
// Puts the bars into the dock in these lines (bars of the dock left out stay after them).
void setToolBarLines(QMainWindow& window, Qt::ToolBarArea area, const ToolBarLineList& lines);
// Moves the bar into line `line` of the dock (appended along it); a line before the first
// (negative) or past the last becomes a new line there.
void moveToolBarToLine(QMainWindow& window, QToolBar* bar, Qt::ToolBarArea area, int line);

} // namespace kalvor
