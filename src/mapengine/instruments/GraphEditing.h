// SPDX-License-Identifier: MIT
#pragma once
// TGraphEditing: the pointer behaviour of the graph instruments over a TOrxGraph.
// iGraphVertex: a left press on empty ground adds a vertex, on a vertex selects it; holding
// the button and moving 4 pixels or more drags the vertex and the ends of its edges. iGraphEdge:
// a left press on empty ground (or anywhere with Shift) starts an edge of two points that
// follows the pointer; each further left press fixes the moving point and adds another; a
// right press ends the edge and links its ends to the vertices under them. A left press on a
// point of an edge drags it. Right presses on a vertex, an edge or an edge point ask for the
// menu of that item (TGraphMenu), whose commands Command() carries out. iGraphModify has no
// pointer behaviour.
// Window pixels, y down; the view converts them to world units.
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/instruments/Instrument.h"
#include "mapengine/instruments/OrxGraph.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kalvor::instruments {

// A menu as a plain description: the window turns it into a menu and hands the chosen item's
// name back to its owner's command handler.
struct TMenuItem {
    std::string Name;
    QString Caption;
    bool Checked = false;
};
using TMenuDescription = std::vector<TMenuItem>;

// The graph's menus (one item each).
TMenuDescription VertexMenu(); // "DeleteVertex": "Удалить узел графа"
TMenuDescription EdgeMenu();   // "DeleteEdge": "Удалить ребро графа"
TMenuDescription EdgePointMenu(); // "DeleteEdgePoint": "Удалить точку ребра графа"

class TGraphEditing {
public:
    // Neither is owned; both must outlive this object.
    TGraphEditing(TOrxGraph& graph, const map::TViewGeometry& view);

    // Called when the overlay must be painted again; `backBufferDirty` when the picture under
    // it must be composed again too.
    std::function<void(bool backBufferDirty)> Repaint;
    // Called when a right press asks for a menu at the pointer.
    std::function<void(const TMenuDescription& menu, QPoint at)> PopupMenu;

    void Press(TInstrument instrument, QPoint at, TMouseButton button, TShiftState shift);
    void Move(TInstrument instrument, QPoint at, TShiftState shift);
    void Release(TInstrument instrument, QPoint at, TMouseButton button);
    // Carries out a graph menu item; false for a name that is not the graph's.
    bool Command(const std::string& name);

private:
    map::TMapPoint world(QPoint at) const;
    void repaint(bool dirty = false) const;
    void pressVertex(QPoint at, TMouseButton button);
    void pressEdge(QPoint at, TMouseButton button, TShiftState shift);

    TOrxGraph& graph_;
    const map::TViewGeometry& view_;
    QPoint press_;
    map::TMapPoint lastWorld_;
    bool buttonDown_ = false;
    bool vertexDragging_ = false;
};

} // namespace kalvor::instruments
