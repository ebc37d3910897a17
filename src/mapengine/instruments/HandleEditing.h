// SPDX-License-Identifier: MIT
#pragma once
// The handles of the object in the edit buffer: where they are, which one the pointer is on,
// how a click on the selected object changes the handle mode, which cursor the pointer gets
// over them and how they are drawn. Plain functions over a record and the view; device
// pixels (unrounded for hit tests), y down.
//
// Handle modes: 0 scaling (eight handles on the quad), 1 vertices, 2 rotation (four corner
// handles and the pivot, the local centre). Scaling handles are numbered as the handles of
// ScaleRecord: corners 1, 2, 3, 4 (TL, TR, BR, BL) at 0, 2, 4, 6; the middles of the top,
// right, bottom and left sides at 1, 3, 5, 7.
#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/model/MapObject.h"

#include <QPainter>
#include <QPointF>

#include <array>
#include <vector>

namespace kalvor::instruments {

enum THandleMode : int { hmScale = 0, hmVertex = 1, hmRotate = 2 };

QPointF ToDeviceF(const map::TViewGeometry& view, map::TMapPoint p);

std::array<QPointF, 8> ScaleHandles(const map::TORXMapObjectMem& o, const map::TViewGeometry& view);
std::array<QPointF, 4> CornerHandles(const map::TORXMapObjectMem& o,
                                     const map::TViewGeometry& view);
std::vector<QPointF> VertexHandles(const map::TORXMapObjectMem& o, const map::TViewGeometry& view);
QPointF PivotHandle(const map::TORXMapObjectMem& o, const map::TViewGeometry& view);

// |px − hx| ≤ size and |py − hy| ≤ size, borders included.
bool HitsHandle(QPointF pointer, QPointF handle, int size);

// Whether the type's vertices can be grabbed (not texts, notes, groups, ellipses, pictures).
bool GrabsVertices(std::uint8_t objType);
// Whether vertex mode shows a cursor over the vertices (ellipses do, though no press grabs
// them).
bool ShowsVertexCursor(std::uint8_t objType);
// Whether vertex mode draws the vertices.
bool DrawsVertices(std::uint8_t objType);

// The mode after a left click on the selected object of this type in `mode`.
int NextHandleMode(std::uint8_t objType, int mode);

// The cursor over the handles of `o` in `mode` (rules for an unlocked object with editing
// on), or −1 when the pointer is on no handle.
int HandleCursor(const map::TORXMapObjectMem& o, int mode, const map::TViewGeometry& view,
                 QPointF pointer, int sizeRect);

// Draws the handles of `o` in `mode` (s = sizeRect) onto an RGB32 image's painter.
void DrawHandles(QPainter& painter, const map::TORXMapObjectMem& o, int mode,
                 const map::TViewGeometry& view, int sizeRect);

// The device rectangle the handles of `o` take in any mode (for repaints).
QRect HandleBounds(const map::TORXMapObjectMem& o, const map::TViewGeometry& view, int sizeRect);

} // namespace kalvor::instruments
