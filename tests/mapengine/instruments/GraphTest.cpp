// SPDX-License-Identifier: MIT
// The graph overlay: identifiers, links both ways, deleting, the graph instruments and what
// the overlay draws (through the recording adapter).
#include "mapengine/instruments/GraphEditing.h"
#include "mapengine/instruments/OrxGraph.h"
#include "mapengine/render/RecordingDrawObject.h"

#include <gtest/gtest.h>

namespace kalvor::instruments {
namespace {

using render::TDrawOp;

// A view of 800 × 600 pixels at scale 100 (one world unit a pixel) from (0, 0).
struct GraphScene {
    // Sets an 800 × 600 view at scale 100 from world (0, 0), so pixel and world coordinates
    // coincide in every test below, and hooks the two callbacks of the editing object to counters
    // the tests read.
    GraphScene() {
        view.SetControlSize(800, 600);
        view.RestoreView(100, 0, 0);
        // The dirty flag is latched with ||, so a later repaint that reports clean does not clear
        // a dirty one seen earlier.
        editing.Repaint = [this](bool dirty) {
            ++repaints;
            dirtied = dirtied || dirty;
        };
        // Only the last requested menu is kept; the point passed with it is ignored.
        editing.PopupMenu = [this](const TMenuDescription& m, QPoint) { menu = m; };
    }
    // An id of -1 leaves the choice of identifier to the graph; the returned value is the vertex's
    // index, not its ID.
    int vertex(float x, float y, int id = -1) {
        TOrxVertex v;
        v.ID = id;
        v.X = x;
        v.Y = y;
        return graph.AddVertex(v);
    }
    // Returns the edge's index; AttachEnds is called right after adding, at the view's scale, so
    // ends that lie near a vertex are linked before the test looks at them.
    int edge(std::vector<map::TMapPoint> points, int id = -1) {
        TOrxEdge e;
        e.ID = id;
        e.Points = std::move(points);
        const int i = graph.AddEdge(e);
        graph.AttachEnds(i, view.Scale());
        return i;
    }
    // Press and release at the same point with no move between them, as a plain click.
    void click(TInstrument tool, QPoint at, TMouseButton b = mbLeft, TShiftState s = 0) {
        editing.Press(tool, at, b, s);
        editing.Release(tool, at, b);
    }
    map::TViewGeometry view;
    TOrxGraph graph;
    TGraphEditing editing{graph, view};
    TMenuDescription menu;
    int repaints = 0;
    bool dirtied = false;
};

// Vertices and edges draw identifiers from one sequence: the loop alternates vertex (even k) and
// edge (odd k) and gets 0 to 6, then 8, because 7 is already held by the first vertex.
TEST(Graph, AGivenIdentifierIsKeptAndNewOnesSkipThoseInUse) {
    GraphScene s;
    s.vertex(0, 0, 7);
    EXPECT_EQ(s.graph.Vertex(0).ID, 7);
    std::vector<int> ids;
    for (int k = 0; k < 8; ++k)
        ids.push_back(k % 2 ? s.graph.Edge(s.edge({{1, 1}, {2, 2}})).ID
                            : s.graph.Vertex(s.vertex(500, 500)).ID);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8}));
}

// The edge's ends (101, 102) and (299, 98) lie within two units of the vertices (100, 100) and
// (300, 100), so both link; the middle point plays no part.
TEST(Graph, EdgesLinkToTheVerticesUnderTheirEndsAndDeletingAVertexFreesThem) {
    GraphScene s;
    const int a = s.vertex(100, 100);
    const int b = s.vertex(300, 100);
    const int e = s.edge({{101, 102}, {200, 150}, {299, 98}});
    EXPECT_EQ(s.graph.Edge(e).StartVertex, s.graph.Vertex(a).ID);
    EXPECT_EQ(s.graph.Edge(e).EndVertex, s.graph.Vertex(b).ID);
    // A vertex lists its edges by edge ID, not by edge index.
    EXPECT_EQ(s.graph.Vertex(a).Edges, std::vector<int>{s.graph.Edge(e).ID});
    // A moved vertex takes the edge's end along; the inner points stay.
    s.graph.MoveVertex(b, 320, 90);
    EXPECT_EQ(s.graph.Edge(e).Points.back(), (map::TMapPoint{320, 90}));
    EXPECT_EQ(s.graph.Edge(e).Points[1], (map::TMapPoint{200, 150}));
    // Deleting the first vertex shifts the remaining one to index 0, which is why the checks below
    // read Vertex(0) for what was b.
    s.graph.DeleteVertex(a);
    ASSERT_EQ(s.graph.EdgeCount(), 1);
    EXPECT_EQ(s.graph.Edge(0).StartVertex, -1);
    EXPECT_EQ(s.graph.Edge(0).EndVertex, s.graph.Vertex(0).ID);
    // Deleting the edge also removes its ID from the surviving vertex's list.
    s.graph.DeleteEdge(0);
    EXPECT_TRUE(s.graph.Vertex(0).Edges.empty());
}

// Removing the middle point of a three-point edge leaves two points; removing a point of a
// two-point edge removes the whole edge, so the count drops from 2 to 1.
TEST(Graph, DeletingAPointOfATwoPointEdgeDeletesTheEdge) {
    GraphScene s;
    s.edge({{10, 10}, {100, 10}, {200, 10}});
    s.edge({{10, 300}, {100, 300}});
    // CurrentEdge and CurrentPoint are what DeleteEdgePoint acts on.
    s.graph.CurrentEdge = 0;
    s.graph.CurrentPoint = 1;
    EXPECT_TRUE(s.editing.Command("DeleteEdgePoint"));
    EXPECT_EQ(s.graph.Edge(0).Points, (std::vector<map::TMapPoint>{{10, 10}, {200, 10}}));
    s.graph.CurrentEdge = 1;
    s.graph.CurrentPoint = 0;
    EXPECT_TRUE(s.editing.Command("DeleteEdgePoint"));
    EXPECT_EQ(s.graph.EdgeCount(), 1);
    // The graph editing is expected to refuse DeleteObject here.
    EXPECT_FALSE(s.editing.Command("DeleteObject"));
}

// A left click over the vertex starts drawing with the start linked, each further left click adds
// the pointer's point, and the right click adds the last point and ends; (300, 100) has no vertex,
// so EndVertex stays -1.
TEST(Graph, DrawingAnEdgeWithTheMouseAndShiftStartingANewOneOverAnOldOne) {
    GraphScene s;
    s.vertex(100, 100);
    s.click(iGraphEdge, {100, 100});
    ASSERT_TRUE(s.graph.Drawing);
    s.editing.Move(iGraphEdge, {200, 150}, 0);
    s.click(iGraphEdge, {200, 150});
    s.editing.Move(iGraphEdge, {300, 100}, 0);
    s.click(iGraphEdge, {300, 100}, mbRight);
    EXPECT_FALSE(s.graph.Drawing);
    ASSERT_EQ(s.graph.EdgeCount(), 1);
    EXPECT_EQ(s.graph.Edge(0).Points,
              (std::vector<map::TMapPoint>{{100, 100}, {200, 150}, {300, 100}}));
    EXPECT_EQ(s.graph.Edge(0).StartVertex, s.graph.Vertex(0).ID);
    EXPECT_EQ(s.graph.Edge(0).EndVertex, -1);
    // A right press on the edge asks for its menu, on a point for the point's menu.
    s.click(iGraphEdge, {150, 125}, mbRight);
    EXPECT_EQ(s.menu.at(0).Name, "DeleteEdge");
    // (200, 150) is the edge's middle point, so the point's menu is shown instead.
    s.click(iGraphEdge, {200, 150}, mbRight);
    EXPECT_EQ(s.menu.at(0).Caption, QStringLiteral("Удалить точку ребра графа"));
    // Shift over the edge starts a new edge.
    s.editing.Press(iGraphEdge, {150, 125}, mbLeft, ssShift);
    EXPECT_EQ(s.graph.EdgeCount(), 2);
    EXPECT_TRUE(s.graph.Drawing);
    EXPECT_EQ(s.graph.CurrentEdge, 1);
}

// The first click creates a vertex and reports a dirty repaint; a later press over it only drags
// once the pointer has gone far enough.
TEST(Graph, AVertexMovesOnlyAfterThePointerWent4Pixels) {
    GraphScene s;
    s.click(iGraphVertex, {100, 100});
    ASSERT_EQ(s.graph.VertexCount(), 1);
    EXPECT_TRUE(s.dirtied);
    s.editing.Press(iGraphVertex, {100, 100}, mbLeft, 0);
    // An offset of 3 pixels on both axes is not yet enough to move the vertex.
    s.editing.Move(iGraphVertex, {103, 97}, ssLeft);
    EXPECT_EQ(s.graph.Vertex(0).X, 100);
    // Four pixels along x crosses the threshold and the vertex jumps straight to the pointer, not
    // by the leftover offset.
    s.editing.Move(iGraphVertex, {104, 100}, ssLeft);
    EXPECT_EQ(s.graph.Vertex(0).X, 104);
    s.editing.Move(iGraphVertex, {105, 101}, ssLeft); // from now on every move counts
    EXPECT_EQ(s.graph.Vertex(0).X, 105);
    EXPECT_EQ(s.graph.Vertex(0).Y, 101);
    s.editing.Release(iGraphVertex, {105, 101}, mbLeft);
    // A right click over the vertex asks for its menu, and the command deletes the vertex that
    // click made current.
    s.click(iGraphVertex, {105, 101}, mbRight);
    EXPECT_EQ(s.menu.at(0).Name, "DeleteVertex");
    EXPECT_TRUE(s.editing.Command("DeleteVertex"));
    EXPECT_EQ(s.graph.VertexCount(), 0);
}

// The 600-point edge is drawn as a single polyline of all its points; the vertex at (10, 10) comes
// after it as an ellipse whose corner is (5, 5), five pixels off the centre.
TEST(Graph, EdgesAreDrawnWholeUnderTheVerticesAndOnTopWhileDrawingEdges) {
    GraphScene s;
    s.vertex(10, 10);
    std::vector<map::TMapPoint> long_;
    for (int k = 0; k < 600; ++k)
        long_.push_back({static_cast<float>(k), static_cast<float>(k % 7)});
    s.edge(long_);
    s.graph.CurrentEdge = -1;
    s.graph.CurrentVertex = -1;
    render::TRecordingDrawObject canvas;
    s.graph.Draw(canvas, s.view, false);
    ASSERT_EQ(canvas.Calls.front().Op, TDrawOp::Polyline);
    EXPECT_EQ(canvas.Calls.front().Points.size(), 600u);
    // The last point is world (599, 599 % 7) = (599, 4), the same pixel at this scale.
    EXPECT_EQ(canvas.Calls.front().Points.back(), QPoint(599, 599 % 7));
    EXPECT_EQ(canvas.Calls.back().Op, TDrawOp::Ellipse);
    EXPECT_EQ(canvas.Calls.back().Points.front(), QPoint(5, 5));
    canvas.Calls.clear();
    // With the last argument true the edges are drawn first and the vertices on top of them, so
    // the first call is an ellipse.
    s.graph.Draw(canvas, s.view, true);
    EXPECT_EQ(canvas.Calls.front().Op, TDrawOp::Ellipse);
    // The current edge again in the inverted pen, its current point larger and blue.
    s.graph.CurrentEdge = 0;
    s.graph.CurrentPoint = 2;
    canvas.Calls.clear();
    s.graph.VisibleVertex = false;
    s.graph.Draw(canvas, s.view, false);
    // In the expected order, the current edge's repeat in the inverted pen sits at index 601,
    // after the first polyline and 600 further calls.
    const auto& again = canvas.Calls[1 + 600];
    EXPECT_EQ(again.Op, TDrawOp::Polyline);
    EXPECT_EQ(again.Pen.Color, render::InvertColor(s.graph.EdgePen.Color));
    // The current edge's point markers follow the repeat from index 602, so point 2 is at 602 + 2;
    // that point is world (2, 2), and its marker's corner at (-2, -2) is four pixels off.
    const auto& current = canvas.Calls[1 + 600 + 1 + 2];
    EXPECT_EQ(current.Brush.Color, 0xFF0000u);
    EXPECT_EQ(current.Points[0], QPoint(2 - 4, 2 - 4));
    // VisibleVertex is already false, so with both flags off the graph reports nothing to show.
    s.graph.VisibleEdge = false;
    EXPECT_FALSE(s.graph.Shown());
}

} // namespace
} // namespace kalvor::instruments
