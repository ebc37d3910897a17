// SPDX-License-Identifier: MIT
#include "mapengine/instruments/OrxGraph.h"

#include "mapengine/geometry/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace kalvor::instruments {

using render::TColor;

// Record.Edges holds the IDs of the attached edges and EdgeRefs their pointers; link and
// unlinkEnds keep the two lists in step.
struct TOrxGraph::StoredVertex {
    TOrxVertex Record;
    std::vector<StoredEdge*> EdgeRefs;
};

// Start and End point at the end vertices, while Record carries their IDs, or -1 for a free end.
// Both are kept in step by link.
struct TOrxGraph::StoredEdge {
    TOrxEdge Record;
    StoredVertex* Start = nullptr;
    StoredVertex* End = nullptr;
};

namespace {

template <class T> void eraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

bool inSquare(double x, double y, double cx, double cy, double half) {
    return x >= cx - half && x <= cx + half && y >= cy - half && y <= cy + half;
}

QPoint toPixels(const map::TMapPoint& p, const map::TViewGeometry& view) {
    // World to pixels is (world - window origin) * scale / 100, rounded. X 1025 with XWind 1000 at
    // scale 200 gives 50.
    const float k = static_cast<float>(view.Scale() * 0.01);
    return {static_cast<int>(std::lround((p.X - view.XWind()) * k)),
            static_cast<int>(std::lround((p.Y - view.YWind()) * k))};
}

void square(render::TDrawObject& canvas, QPoint c, int half) {
    const QPoint corners[] = {{c.x() - half, c.y() - half},
                              {c.x() + half, c.y() - half},
                              {c.x() + half, c.y() + half},
                              {c.x() - half, c.y() + half}};
    // The corners trace a square outline with sides of 2 * half.
    canvas.Polygon(corners);
}

} // namespace

TOrxGraph::TOrxGraph() = default;
TOrxGraph::~TOrxGraph() = default;

const TOrxVertex& TOrxGraph::Vertex(int index) const {
    // at() throws on an index outside the list.
    return vertices_.at(static_cast<std::size_t>(index))->Record;
}

const TOrxEdge& TOrxGraph::Edge(int index) const {
    return edges_.at(static_cast<std::size_t>(index))->Record;
}

bool TOrxGraph::idInUse(int id) const {
    return vertexById(id) || edgeById(id);
}

int TOrxGraph::newId(int given) {
    // A non-negative ID is kept as given, even when it is taken. Otherwise counter_ skips every ID
    // used by a vertex or an edge, since both share one ID space.
    if (given >= 0) return given;
    while (idInUse(counter_))
        ++counter_;
    return counter_++;
}

TOrxGraph::StoredVertex* TOrxGraph::vertexById(int id) const {
    for (const auto& v : vertices_)
        if (v->Record.ID == id) return v.get();
    return nullptr;
}

TOrxGraph::StoredEdge* TOrxGraph::edgeById(int id) const {
    for (const auto& e : edges_)
        if (e->Record.ID == id) return e.get();
    return nullptr;
}

void TOrxGraph::link(StoredEdge& e, StoredVertex* v, bool start) {
    (start ? e.Start : e.End) = v;
    (start ? e.Record.StartVertex : e.Record.EndVertex) = v ? v->Record.ID : -1;
    if (!v) return;
    // The edge is listed only once on the vertex, so relinking an end adds no duplicate.
    if (std::find(v->EdgeRefs.begin(), v->EdgeRefs.end(), &e) == v->EdgeRefs.end()) {
        v->EdgeRefs.push_back(&e);
        v->Record.Edges.push_back(e.Record.ID);
    }
}

void TOrxGraph::unlinkEnds(StoredEdge& e) {
    // An edge with the same vertex at both ends is removed twice; eraseValue removes every copy,
    // so the second pass finds nothing.
    for (StoredVertex* v : {e.Start, e.End})
        if (v) {
            eraseValue(v->EdgeRefs, &e);
            eraseValue(v->Record.Edges, e.Record.ID);
        }
    link(e, nullptr, true);
    link(e, nullptr, false);
}

int TOrxGraph::AddVertex(const TOrxVertex& vertex) {
    auto v = std::make_unique<StoredVertex>();
    v->Record = vertex;
    v->Record.ID = newId(vertex.ID);
    // The incoming edge list is cleared and rebuilt through link, so it ends up listing only edges
    // that exist.
    v->Record.Edges.clear();
    StoredVertex* added = v.get();
    vertices_.push_back(std::move(v));
    for (int id : vertex.Edges)
        if (StoredEdge* e = edgeById(id)) {
            // The edge's end that names this vertex (its start when it names none).
            const bool start = e->Record.StartVertex == added->Record.ID ||
                               e->Record.EndVertex != added->Record.ID;
            link(*e, added, start);
        }
    // The new vertex becomes current; its index is the last one.
    CurrentVertex = VertexCount() - 1;
    return CurrentVertex;
}

int TOrxGraph::AddEdge(const TOrxEdge& edge) {
    auto e = std::make_unique<StoredEdge>();
    e->Record = edge;
    e->Record.ID = newId(edge.ID);
    StoredEdge* added = e.get();
    edges_.push_back(std::move(e));
    // An end that names no existing vertex stays free, with ID -1.
    link(*added, vertexById(edge.StartVertex), true);
    link(*added, vertexById(edge.EndVertex), false);
    CurrentEdge = EdgeCount() - 1;
    return CurrentEdge;
}

int TOrxGraph::VertexAt(double x, double y, double scale) {
    // The half-size is VertexSize pixels in world units: 5 pixels at scale 200 give 2.5. The
    // search runs from the last vertex, so the one drawn on top wins.
    const double half = VertexSize * 100.0 / scale;
    for (int i = VertexCount() - 1; i >= 0; --i) {
        const TOrxVertex& v = vertices_[static_cast<std::size_t>(i)]->Record;
        if (inSquare(x, y, v.X, v.Y, half)) {
            CurrentVertex = i;
            return i;
        }
    }
    return -1;
}

int TOrxGraph::EdgeAt(double x, double y, double scale) {
    CurrentEdge = -1;
    // The tolerance is the pen width plus 2 pixels, in world units. CurrentEdge is reset first, so
    // a miss leaves -1.
    const double t = (EdgePen.Width * 100.0 + 200.0) / scale;
    for (int i = EdgeCount() - 1; i >= 0; --i) {
        const auto& points = edges_[static_cast<std::size_t>(i)]->Record.Points;
        for (std::size_t k = 1; k < points.size(); ++k)
            if (map::PointNearSegment(points[k - 1], points[k], x, y, t)) {
                // A hit also sets CurrentPoint when a point of that edge lies near the pointer.
                PointAt(i, x, y, scale);
                CurrentEdge = i;
                return i;
            }
    }
    return -1;
}

int TOrxGraph::PointAt(int edge, double x, double y, double scale) {
    CurrentPoint = -1;
    // The hit square has a half-size of SizePoint + 2 pixels in world units. The first point in
    // order wins, and a miss leaves -1.
    const double c = (SizePoint * 100.0 + 200.0) / scale;
    const auto& points = Edge(edge).Points;
    for (std::size_t k = 0; k < points.size(); ++k)
        if (inSquare(x, y, points[k].X, points[k].Y, c)) {
            CurrentPoint = static_cast<int>(k);
            break;
        }
    return CurrentPoint;
}

void TOrxGraph::AttachEnds(int edge, double scale) {
    StoredEdge& e = *edges_.at(static_cast<std::size_t>(edge));
    // Old links are dropped, then each end links to whichever vertex lies under the first or last
    // point. Ends with no vertex there stay free.
    unlinkEnds(e);
    if (e.Record.Points.empty()) return;
    const int keep = CurrentVertex; // the search must not change the current vertex
    const int start = VertexAt(e.Record.Points.front().X, e.Record.Points.front().Y, scale);
    const int end = VertexAt(e.Record.Points.back().X, e.Record.Points.back().Y, scale);
    CurrentVertex = keep;
    link(e, start >= 0 ? vertices_[static_cast<std::size_t>(start)].get() : nullptr, true);
    link(e, end >= 0 ? vertices_[static_cast<std::size_t>(end)].get() : nullptr, false);
}

void TOrxGraph::FollowVertex(int vertex) {
    // The first or last point of each attached edge snaps to the vertex position. An edge that
    // starts and ends at the vertex gets both points moved.
    const StoredVertex& v = *vertices_.at(static_cast<std::size_t>(vertex));
    for (StoredEdge* e : v.EdgeRefs) {
        auto& points = e->Record.Points;
        if (points.empty()) continue;
        if (e->Start == &v) points.front() = {v.Record.X, v.Record.Y};
        if (e->End == &v) points.back() = {v.Record.X, v.Record.Y};
    }
}

void TOrxGraph::MoveVertex(int vertex, float x, float y) {
    TOrxVertex& v = vertices_.at(static_cast<std::size_t>(vertex))->Record;
    v.X = x;
    v.Y = y;
    FollowVertex(vertex);
}

void TOrxGraph::MovePoint(int edge, int point, float x, float y) {
    edges_.at(static_cast<std::size_t>(edge))->Record.Points.at(static_cast<std::size_t>(point)) = {
        x, y};
}

void TOrxGraph::AppendPoint(int edge, float x, float y) {
    edges_.at(static_cast<std::size_t>(edge))->Record.Points.push_back({x, y});
}

void TOrxGraph::DeleteVertex(int vertex) {
    // The vertex's edges keep their points but lose that end (ID -1). Later vertex indices shift
    // down by one, and the current vertex is cleared.
    StoredVertex* v = vertices_.at(static_cast<std::size_t>(vertex)).get();
    for (StoredEdge* e : std::vector<StoredEdge*>(v->EdgeRefs)) {
        if (e->Start == v) link(*e, nullptr, true);
        if (e->End == v) link(*e, nullptr, false);
    }
    vertices_.erase(vertices_.begin() + vertex);
    CurrentVertex = -1;
}

void TOrxGraph::DeleteEdge(int edge) {
    StoredEdge& e = *edges_.at(static_cast<std::size_t>(edge));
    unlinkEnds(e);
    edges_.erase(edges_.begin() + edge);
    CurrentEdge = -1;
    CurrentPoint = -1;
}

void TOrxGraph::DeletePoint(int edge, int point) {
    auto& points = edges_.at(static_cast<std::size_t>(edge))->Record.Points;
    // An index out of range is ignored. An edge of two points would be left with one, so the whole
    // edge is deleted instead.
    if (point < 0 || point >= static_cast<int>(points.size())) return;
    if (points.size() == 2) {
        DeleteEdge(edge);
        return;
    }
    points.erase(points.begin() + point);
    CurrentPoint = -1;
}

void TOrxGraph::Clear() {
    // counter_ is kept, so automatically given IDs carry on from their last value.
    vertices_.clear();
    edges_.clear();
    CurrentVertex = CurrentEdge = CurrentPoint = -1;
    Drawing = PointDrag = false;
}

void TOrxGraph::Draw(render::TDrawObject& canvas, const map::TViewGeometry& view,
                     bool edgesOnTop) const {
    // With edgesOnTop, the vertices are drawn first and the edges over them.
    if (edgesOnTop) {
        drawVertices(canvas, view);
        drawEdges(canvas, view);
    } else {
        drawEdges(canvas, view);
        drawVertices(canvas, view);
    }
}

// Every point of an edge is converted, however many there are (the points are not limited to
// a screen buffer of fixed size).
void TOrxGraph::drawEdges(render::TDrawObject& canvas, const map::TViewGeometry& view) const {
    if (!VisibleEdge) return;
    std::vector<QPoint> pixels;
    auto convert = [&](const TOrxEdge& e) {
        pixels.clear();
        for (const auto& p : e.Points)
            pixels.push_back(toPixels(p, view));
    };
    for (const auto& stored : edges_) {
        if (stored->Record.Points.empty()) continue;
        // Each edge is drawn with EdgePen, and its points as red squares with a 1-pixel pen and
        // half-size SizePoint - 2.
        canvas.Pen = EdgePen;
        canvas.Brush = {render::clRed, render::bsSolid};
        convert(stored->Record);
        canvas.Polyline(pixels);
        canvas.Pen.Width = 1;
        for (const QPoint& p : pixels)
            square(canvas, p, SizePoint - 2);
    }
    // The current edge is drawn again with the inverted pen colour and yellow squares. Its current
    // point is red and 1 pixel larger.
    if (CurrentEdge < 0 || CurrentEdge >= EdgeCount()) return;
    canvas.Pen = {render::InvertColor(EdgePen.Color), 1, EdgePen.Style};
    convert(Edge(CurrentEdge));
    canvas.Polyline(pixels);
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        const bool current = static_cast<int>(k) == CurrentPoint;
        canvas.Brush = {current ? TColor{0xFF0000} : render::clYellow, render::bsSolid};
        square(canvas, pixels[k], current ? SizePoint + 1 : SizePoint);
    }
}

void TOrxGraph::drawVertices(render::TDrawObject& canvas, const map::TViewGeometry& view) const {
    if (!VisibleVertex) return;
    const map::TWorldRect r = view.ViewRect();
    auto circle = [&](const TOrxVertex& v) {
        const QPoint c = toPixels({v.X, v.Y}, view);
        canvas.Ellipse(c.x() - VertexSize, c.y() - VertexSize, c.x() + VertexSize,
                       c.y() + VertexSize);
    };
    canvas.Brush = VertexBrush;
    canvas.Pen = VertexPen;
    for (const auto& stored : vertices_) {
        const TOrxVertex& v = stored->Record;
        // Vertices more than 3 world units outside the view rectangle are skipped.
        if (v.X < r.Left - 3 || v.X > r.Right + 3 || v.Y < r.Top - 3 || v.Y > r.Bottom + 3)
            continue;
        circle(v);
    }
    if (CurrentVertex < 0 || CurrentVertex >= VertexCount()) return;
    // The current vertex is redrawn with inverted brush and pen colours. It is drawn even when
    // outside the view.
    canvas.Brush.Color = render::InvertColor(VertexBrush.Color);
    canvas.Pen.Color = render::InvertColor(VertexPen.Color);
    circle(Vertex(CurrentVertex));
}

} // namespace kalvor::instruments
