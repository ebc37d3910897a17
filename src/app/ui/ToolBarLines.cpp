// SPDX-License-Identifier: MIT
#include "ToolBarLines.h"

#include <algorithm>
#include <map>

namespace kalvor {
namespace {

// Bars in the top and bottom docks run horizontally; those in the left and right docks run
// vertically.
bool horizontal(Qt::ToolBarArea area) {
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

// Distance of a bar's line from the window edge, and its offset along the line.
int across(const QMainWindow& w, Qt::ToolBarArea area, const QToolBar* bar) {
    // Example: in the bottom dock of a 600-pixel-high window, a bar whose bottom is at 599 gives
    // 1, and a bar in the line above with its bottom at 570 gives 30, so a smaller value means
    // nearer the edge. Any other area is measured from its top.
    const QRect g = bar->geometry();
    switch (area) {
    case Qt::BottomToolBarArea:
        return w.height() - g.bottom();
    case Qt::RightToolBarArea:
        return w.width() - g.right();
    case Qt::LeftToolBarArea:
        return g.left();
    default:
        return g.top();
    }
}

int along(Qt::ToolBarArea area, const QToolBar* bar) {
    return horizontal(area) ? bar->geometry().left() : bar->geometry().top();
}

// Only the window's direct children are taken, and only bars that are docked, visible to the
// window and in this area.
std::vector<QToolBar*> barsOf(const QMainWindow& w, Qt::ToolBarArea area) {
    std::vector<QToolBar*> bars;
    for (QToolBar* bar : w.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isFloating() && bar->isVisibleTo(&w) && w.toolBarArea(bar) == area)
            bars.push_back(bar);
    return bars;
}

} // namespace

ToolBarLineList toolBarLines(const QMainWindow& window, Qt::ToolBarArea area) {
    std::map<int, std::vector<QToolBar*>> byLine;
    for (QToolBar* bar : barsOf(window, area))
        byLine[across(window, area, bar)].push_back(bar);
    ToolBarLineList lines;
    for (auto& [distance, bars] : byLine) {
        // Within a line the bars are sorted by their left edge (horizontal) or top edge
        // (vertical).
        std::sort(bars.begin(), bars.end(),
                  [area](QToolBar* a, QToolBar* b) { return along(area, a) < along(area, b); });
        lines.push_back(bars);
    }
    return lines;
}

int toolBarLine(const QMainWindow& window, QToolBar* bar) {
    // A hidden or floating bar gives -1 at once; a bar not found in any line of its area also
    // gives -1.
    if (bar->isFloating() || !bar->isVisibleTo(&window)) return -1;
    const ToolBarLineList lines = toolBarLines(window, window.toolBarArea(bar));
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (std::find(lines[k].begin(), lines[k].end(), bar) != lines[k].end())
            return static_cast<int>(k);
    return -1;
}

int toolBarPosition(const QMainWindow& window, QToolBar* bar) {
    // Uses the same measure as the line sort, and does not check whether the bar is floating.
    return along(window.toolBarArea(bar), bar);
}

void setToolBarLines(QMainWindow& window, Qt::ToolBarArea area, const ToolBarLineList& lines) {
    std::vector<QToolBar*> placed;
    for (const auto& line : lines)
        placed.insert(placed.end(), line.begin(), line.end());
    std::vector<QToolBar*> rest;
    // The bars left over are the docked bars of this area that no line names, hidden ones
    // included; they become one last line.
    for (QToolBar* bar : window.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        if (!bar->isFloating() && window.toolBarArea(bar) == area &&
            std::find(placed.begin(), placed.end(), bar) == placed.end())
            rest.push_back(bar);
    // The dock keeps its lines in the order they were added, the first at the window edge.
    ToolBarLineList ordered = lines;
    if (!rest.empty()) ordered.push_back(rest);
    for (QToolBar* bar : placed)
        window.removeToolBarBreak(bar);
    bool first = true;
    for (const auto& line : ordered) {
        if (line.empty()) continue;
        // A break goes only between non-empty lines, so an empty line adds no row.
        if (!first) window.addToolBarBreak(area);
        first = false;
        for (QToolBar* bar : line) {
            // Visibility is read before the bar is re-added and set back afterwards, so re-adding
            // does not change which bars are shown.
            const bool shown = bar->isVisibleTo(&window);
            window.addToolBar(area, bar);
            bar->setVisible(shown);
        }
    }
}

void moveToolBarToLine(QMainWindow& window, QToolBar* bar, Qt::ToolBarArea area, int line) {
    // The current lines are read from the bars' geometry, the bar is taken out of any line, and
    // lines left empty are dropped.
    ToolBarLineList lines = toolBarLines(window, area);
    for (auto& l : lines)
        l.erase(std::remove(l.begin(), l.end(), bar), l.end());
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const auto& l) { return l.empty(); }),
                lines.end());
    if (line < 0)
        lines.insert(lines.begin(), {bar});
    else if (line >= static_cast<int>(lines.size()))
        lines.push_back({bar});
    else
        lines[static_cast<std::size_t>(line)].push_back(bar);
    setToolBarLines(window, area, lines);
}

} // namespace kalvor
