// SPDX-License-Identifier: MIT
#pragma once
// TOrxGraph: the map control's graph overlay, a set of vertices and edges in world units kept
// in memory only (no file), drawn over the finished map picture and edited with the graph
// instruments (GraphEditing.h).
//
// Vertices and edges are linked both ways: a vertex lists the identifiers of the edges that
// meet at it, an edge names its start and end vertex (-1 for a free end). Stored records are
// owned by the graph; their indices change when records are deleted (later ones move down).
// One identifier counter serves vertices and edges: a record given with a negative
// identifier gets the counter's value, skipping identifiers already in use, so a graph never
// holds two records with one identifier made by the counter.
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/MapTypes.h"
#include "mapengine/render/DrawObject.h"

#include <memory>
#include <vector>

namespace kalvor::instruments {

struct TOrxVertex {
    int ID = -1; // negative: a new identifier is given
    float X = 0; // world units
    float Y = 0;
    double Value = 0;       // carried, never interpreted
    std::vector<int> Edges; // identifiers of the edges that meet here
};

struct TOrxEdge {
    int ID = -1;
    double Value1 = 0; // carried, never interpreted
    double Value2 = 0;
    int StartVertex = -1; // vertex identifiers; -1 for a free end
    int EndVertex = -1;
    std::vector<map::TMapPoint> Points; // world units; the first is the start, the last the end
};

class TOrxGraph {
public:
    TOrxGraph();
    ~TOrxGraph();
    TOrxGraph(const TOrxGraph&) = delete;
    TOrxGraph& operator=(const TOrxGraph&) = delete;

    // Style; every change should be followed by a repaint of the control.
    render::TCanvasBrush VertexBrush{render::clRed, render::bsSolid};
    render::TCanvasPen VertexPen{render::clWhite, 1, render::psSolid};
    int VertexSize = 5; // pixels, the radius of a vertex
    render::TCanvasPen EdgePen{0xFF0000 /* clBlue */, 1, render::psSolid};
    int SizePoint = 3; // pixels, the marks on edge points
    bool VisibleVertex = true;
    bool VisibleEdge = true;

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int EdgeCount() const { return static_cast<int>(edges_.size()); }
    // The records as stored (their edge lists and end identifiers follow every link).
    const TOrxVertex& Vertex(int index) const;
    const TOrxEdge& Edge(int index) const;
    int CurrentVertex = -1;
    int CurrentEdge = -1;
    int CurrentPoint = -1;  // a point of the current edge
    bool Drawing = false;   // an edge is being drawn with the mouse
    bool PointDrag = false; // a point of the current edge is being dragged

    // Adds a copy and makes it current; links the edges (ends) it names that exist.
    int AddVertex(const TOrxVertex& vertex);
    int AddEdge(const TOrxEdge& edge);
    // Hit tests at a world point for a view of `scale` pixels per 100 world units. A vertex
    // hit (searched from the last) becomes current. EdgeAt clears the current edge, and on a
    // hit looks for the point under the pointer (PointAt) and makes the edge current.
    int VertexAt(double x, double y, double scale);
    int EdgeAt(double x, double y, double scale);
    int PointAt(int edge, double x, double y, double scale);
    // Relinks the ends of an edge to the vertices at its first and last point (or none).
    void AttachEnds(int edge, double scale);
    // The ends of the edges linked to the vertex move to it.
    void FollowVertex(int vertex);
    void MoveVertex(int vertex, float x, float y);
    void MovePoint(int edge, int point, float x, float y);
    void AppendPoint(int edge, float x, float y);
    // Deleting a vertex frees the ends of its edges; deleting an edge unlinks it.
    void DeleteVertex(int vertex);
    void DeleteEdge(int edge);
    // Deletes the point; an edge of two points is deleted whole.
    void DeletePoint(int edge, int point);
    void Clear();

    // Draws the overlay (edges, then vertices; vertices first when `edgesOnTop`) with the
    // view's transform. Nothing is drawn when both parts are invisible.
    void Draw(render::TDrawObject& canvas, const map::TViewGeometry& view, bool edgesOnTop) const;
    bool Shown() const { return VisibleVertex || VisibleEdge; }

private:
    struct StoredVertex;
    struct StoredEdge;
    int newId(int given);
    bool idInUse(int id) const;
    StoredVertex* vertexById(int id) const;
    StoredEdge* edgeById(int id) const;
    void link(StoredEdge& e, StoredVertex* v, bool start);
    void unlinkEnds(StoredEdge& e);
    void drawEdges(render::TDrawObject& canvas, const map::TViewGeometry& view) const;
    void drawVertices(render::TDrawObject& canvas, const map::TViewGeometry& view) const;

    std::vector<std::unique_ptr<StoredVertex>> vertices_;
    std::vector<std::unique_ptr<StoredEdge>> edges_;
    int counter_ = 0;
};

} // namespace kalvor::instruments
