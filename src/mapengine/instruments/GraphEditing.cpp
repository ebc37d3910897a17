// SPDX-License-Identifier: MIT
#include "mapengine/instruments/GraphEditing.h"

#include <cstdlib>

namespace kalvor::instruments {

// Each graph menu holds a single item, and its Name is exactly the string Command() compares
// against; the caption is only shown to the user.
TMenuDescription VertexMenu() {
    return {{"DeleteVertex", QStringLiteral("Удалить узел графа")}};
}

TMenuDescription EdgeMenu() {
    return {{"DeleteEdge", QStringLiteral("Удалить ребро графа")}};
}

TMenuDescription EdgePointMenu() {
    return {{"DeleteEdgePoint", QStringLiteral("Удалить точку ребра графа")}};
}

TGraphEditing::TGraphEditing(TOrxGraph& graph, const map::TViewGeometry& view)
    : graph_(graph), view_(view) {}

// ScreenToWorld converts in place, so the device coordinates are first copied into floats and the
// converted pair is returned as the world point.
map::TMapPoint TGraphEditing::world(QPoint at) const {
    float x = static_cast<float>(at.x());
    float y = static_cast<float>(at.y());
    view_.ScreenToWorld(x, y);
    return {x, y};
}

void TGraphEditing::repaint(bool dirty) const {
    if (Repaint) Repaint(dirty);
}

// Every press resets the drag state, whichever instrument it is for, so a later move cannot
// continue an earlier vertex drag. lastWorld_ is the base of the incremental vertex drag in Move.
void TGraphEditing::Press(TInstrument instrument, QPoint at, TMouseButton button,
                          TShiftState shift) {
    press_ = at;
    lastWorld_ = world(at);
    buttonDown_ = true;
    vertexDragging_ = false;
    if (instrument == iGraphVertex) pressVertex(at, button);
    if (instrument == iGraphEdge) pressEdge(at, button, shift);
}

// A press on an existing vertex never adds one: a right press asks for the vertex menu (only if
// PopupMenu is set) and a left press only repaints. Only a left press on empty ground adds a
// vertex, and that repaint marks the back buffer dirty.
void TGraphEditing::pressVertex(QPoint at, TMouseButton button) {
    const map::TMapPoint w = world(at);
    if (graph_.VertexAt(w.X, w.Y, view_.Scale()) >= 0) {
        if (button == mbRight && PopupMenu) PopupMenu(VertexMenu(), at);
        if (button == mbLeft) repaint();
        return;
    }
    if (button != mbLeft) return;
    TOrxVertex v;
    v.X = w.X;
    v.Y = w.Y;
    graph_.AddVertex(v);
    repaint(true);
}

void TGraphEditing::pressEdge(QPoint at, TMouseButton button, TShiftState shift) {
    const map::TMapPoint w = world(at);
    // While an edge is being drawn, a right press attaches its ends and stops drawing. A left
    // press fixes the moving point at the pointer and appends a copy that becomes the new moving
    // point. For example, with points [A, B] and CurrentPoint 1, a left press at C gives [A, C, C]
    // and CurrentPoint 2.
    if (graph_.Drawing && graph_.CurrentEdge >= 0) {
        if (button == mbRight) {
            graph_.AttachEnds(graph_.CurrentEdge, view_.Scale());
            graph_.Drawing = false;
            graph_.CurrentEdge = -1;
            repaint();
        } else if (button == mbLeft) {
            graph_.MovePoint(graph_.CurrentEdge, graph_.CurrentPoint, w.X, w.Y);
            graph_.AppendPoint(graph_.CurrentEdge, w.X, w.Y);
            ++graph_.CurrentPoint;
        }
        return;
    }
    const int edge = graph_.EdgeAt(w.X, w.Y, view_.Scale());
    // With Shift a new edge starts even over an existing one. It begins as two equal points, and
    // point 1 is the one Move then carries with the pointer.
    if (edge < 0 || (shift & ssShift)) {
        if (button == mbLeft) {
            TOrxEdge e;
            e.Points = {w, w};
            const int added = graph_.AddEdge(e);
            graph_.Drawing = true;
            graph_.CurrentPoint = 1;
            graph_.AttachEnds(added, view_.Scale());
        }
    } else if (graph_.CurrentPoint < 0) {
        if (button == mbRight && PopupMenu) PopupMenu(EdgeMenu(), at);
    } else {
        if (button == mbRight && PopupMenu) PopupMenu(EdgePointMenu(), at);
        if (button == mbLeft) graph_.PointDrag = true;
    }
    repaint();
}

void TGraphEditing::Move(TInstrument instrument, QPoint at, TShiftState shift) {
    const map::TMapPoint w = world(at);
    // A vertex drag needs buttonDown_, a left or right button in the shift state and a current
    // vertex. It starts once the pointer is 4 pixels or more from the press on either axis: from a
    // press at (100,100), (103,102) does nothing but (104,100) starts it.
    if (instrument == iGraphVertex && buttonDown_ && (shift & (ssLeft | ssRight)) &&
        graph_.CurrentVertex >= 0) {
        if (!vertexDragging_ &&
            (std::abs(at.x() - press_.x()) >= 4 || std::abs(at.y() - press_.y()) >= 4))
            vertexDragging_ = true;
        if (!vertexDragging_) return;
        const TOrxVertex& v = graph_.Vertex(graph_.CurrentVertex);
        // The vertex moves by the world delta since the last move rather than jumping to the
        // pointer, so the offset between pointer and vertex at the press is kept.
        graph_.MoveVertex(graph_.CurrentVertex, v.X + (w.X - lastWorld_.X),
                          v.Y + (w.Y - lastWorld_.Y));
        lastWorld_ = w;
        repaint();
        return;
    }
    // An edge point follows the pointer while an edge is being drawn (no button needed) or during
    // a point drag with a button held. AttachEnds runs after each move.
    if (instrument != iGraphEdge || graph_.CurrentEdge < 0 || graph_.CurrentPoint < 0) return;
    const bool dragging = graph_.PointDrag && buttonDown_ && (shift & (ssLeft | ssRight));
    if (!dragging && !graph_.Drawing) return;
    graph_.MovePoint(graph_.CurrentEdge, graph_.CurrentPoint, w.X, w.Y);
    graph_.AttachEnds(graph_.CurrentEdge, view_.Scale());
    repaint();
}

// Release clears all three drag flags whatever the instrument. For the edge instrument it also
// attaches the current edge's ends once more.
void TGraphEditing::Release(TInstrument instrument, QPoint, TMouseButton) {
    buttonDown_ = false;
    vertexDragging_ = false;
    graph_.PointDrag = false;
    if (instrument == iGraphEdge && graph_.CurrentEdge >= 0)
        graph_.AttachEnds(graph_.CurrentEdge, view_.Scale());
}

// A known name returns true and repaints even when there is no current item to delete; in that
// case the graph is left unchanged.
bool TGraphEditing::Command(const std::string& name) {
    if (name == "DeleteVertex") {
        if (graph_.CurrentVertex >= 0) graph_.DeleteVertex(graph_.CurrentVertex);
    } else if (name == "DeleteEdge") {
        if (graph_.CurrentEdge >= 0) graph_.DeleteEdge(graph_.CurrentEdge);
    } else if (name == "DeleteEdgePoint") {
        if (graph_.CurrentEdge >= 0 && graph_.CurrentPoint >= 0)
            graph_.DeletePoint(graph_.CurrentEdge, graph_.CurrentPoint);
    } else {
        return false;
    }
    repaint();
    return true;
}

} // namespace kalvor::instruments
