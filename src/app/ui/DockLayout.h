// SPDX-License-Identifier: MIT
#pragma once
// TDockLayout: the main window's docking panels and their arrangement, as layout.ini keeps
// it in one "TBS_" section per panel:
//   "DockedTo"   the side ("Left" or "Right"); "" while floating at "FloatLeft", "FloatTop";
//   "DockRow"    the panel's line (column) within its side, 0 at the window edge;
//   "DockPos"    its offset down the line in pixels; panels of one line stand stacked in the
//                order of their offsets;
//   "Visible"    whether it is shown (a hidden panel keeps its place for when it returns);
// and keys of our own, which the side, line and offset cannot express:
//   "DockWidth", "DockHeight"  its size in pixels (the width is its line's; the heights of
//                              a stacked line are shares of the line's height);
//   "TabPos", "TabShown"       panels of one side, line and offset form a tab group, in the
//                              order of "TabPos"; the one with "TabShown" is in front.
// The keys alone rebuild the arrangement (a hand-edited file reads as written). A panel whose
// section is missing, names a side it cannot stand on, holds a number that does not read or
// lies off every screen while floating takes its default place; a file written before the
// panels kept their lines ("Rev" below kRev) gives only their side and visibility.
//
// The layout also keeps the widths the panels were given (restored, or set by dragging a
// separator while the map had room): when the window narrows and widens again, they come
// back.
#include "app/LayoutStore.h"

#include <QList>
#include <QObject>
#include <map>
#include <vector>

class QDockWidget;
class QMainWindow;

namespace kalvor {

struct DockHome {
    QDockWidget* dock = nullptr; // the window's, named by its object name
    BarPlacement place;          // where it stands on a first start
    int minimumWidth = 0;        // pixels; keeps its content legible
};

// A panel whose first-start place is on the left side: in line `line` (0 at the edge), at
// the top of it, on tab `tab` of its group (0 in front), `width` pixels wide and never
// narrower than `least`.
DockHome leftDockHome(QDockWidget* dock, int line, int tab, int width, int least);

class TDockLayout : public QObject {
    Q_OBJECT
public:
    static constexpr int kRev = 7; // the first revision whose panel sections keep lines

    // The docks must be docked in `window`, which outlives this object.
    TDockLayout(QMainWindow& window, std::vector<DockHome> docks);

    // Rebuilds the arrangement from the store's sections (missing ones: default places).
    void restore(const LayoutStore& store);
    // The default arrangement of a first start.
    void restoreDefault() { restore(LayoutStore{}); }
    // Writes every panel's section into the store (the window must have been laid out).
    void capture(LayoutStore& store) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BarPlacement placeOf(std::size_t i, const LayoutStore& store) const;
    void arrange(const std::vector<BarPlacement>& places);
    // Where the panels stand now; `alsoShown` counts as shown (a panel being closed).
    std::vector<BarPlacement> currentPlaces(QDockWidget* alsoShown) const;
    int tabIndex(std::size_t i) const;
    bool inFront(QDockWidget* dock) const;
    bool centreSqueezed() const;
    void giveWidthsBack();

    QMainWindow& window_;
    std::vector<DockHome> docks_;
    std::vector<BarPlacement> lastPlaces_;    // where each panel last stood (for hidden ones)
    std::map<QDockWidget*, int> wantedWidth_; // the widths the panels were given
    bool laidOut_ = false;       // the window has been shown: the panels' geometry tells
    int windowWidth_ = -1;       // the window's width its filter last saw
    QList<QDockWidget*> fronts_; // tabs to bring to the front at the first showing
};

} // namespace kalvor
