// SPDX-License-Identifier: MIT
// TDrawingTools: the shapes drawn by clicks and drags, and the redraws while drawing.
#include "mapengine/instruments/DrawingTools.h"

#include "mapengine/geometry/ViewGeometry.h"
#include "mapengine/render/PointConversion.h"

#include <algorithm>

namespace kalvor::instruments {
namespace {

constexpr TInstrument kDrawingInstruments[] = {iPolygon, iLine,       iRectangle, iEllipse,
                                               iBezier,  iBezierFill, iBitmap};

} // namespace

std::uint8_t TypeDrawnBy(TInstrument instrument) {
    switch (instrument) {
    case iLine:
        return map::cLine;
    case iEllipse:
        return map::cEllipse;
    case iBezier:
        return map::cBezier;
    case iBezierFill:
        return map::cBezierFill;
    case iBitmap:
        return map::cBitmap;
    default:
        return map::cPolygon;
    }
}

TDrawingTools::TDrawingTools(TMapInstruments& instruments, map::TMapEditor& editor,
                             map::TMapLookup& lookup, const map::tOrxMapOptions& options)
    : instruments_(instruments), editor_(editor), lookup_(lookup), options_(options) {
    for (TInstrument i : kDrawingInstruments)
        instruments_.SetHandler(i, this);
}

TDrawingTools::~TDrawingTools() {
    for (TInstrument i : kDrawingInstruments)
        instruments_.SetHandler(i, nullptr);
}

// --- Dispatch ---

void TDrawingTools::Press(const TPointerEvent& e) {
    if (!options_.mpEdit) return;
    const TInstrument tool = instruments_.Instrument();
    if (drawing_ && tool != tool_) {
        // A drawing of another instrument (left while a temporary tool was held): the press
        // only ends it.
        Finish();
        return;
    }
    switch (tool) {
    case iPolygon:
    case iLine:
    case iBezier:
    case iBezierFill:
        clickPress(e, TypeDrawnBy(tool));
        break;
    case iRectangle:
    case iEllipse:
        rectanglePress(e, TypeDrawnBy(tool));
        break;
    case iBitmap:
        picturePress(e);
        break;
    default:
        break;
    }
}

void TDrawingTools::Move(const TPointerEvent& e) {
    if (!options_.mpEdit || !drawing_ || instruments_.Instrument() != tool_) return;
    followPointer(e.World);
}

void TDrawingTools::DoubleClick(const TPointerEvent&) {
    if (options_.mpEdit) Finish();
}

void TDrawingTools::Finish() {
    finish(false);
}

bool TDrawingTools::finishPress(const TPointerEvent& e) const {
    return e.Button == mbRight && options_.CancelAction == map::orxRightButton;
}

// --- Starting, following, finishing ---

void TDrawingTools::start(const TPointerEvent& e, std::uint8_t type, int points) {
    std::vector<map::TMapPoint> shape(static_cast<std::size_t>(points), e.World);
    if (type == map::cPolygon || type == map::cLine)
        shape[0] = lookup_.SnapToVertex(e.World.X, e.World.Y);
    editor_.NewObjectType = type;
    editor_.NewObject();
    editor_.Buffer().SetPoints(type, std::move(shape));
    if (!editor_.PostObject()) return;
    drawing_ = true;
    tool_ = instruments_.Instrument();
    drawn_ = editor_.CurrentIndex();
    drawnId_ = editor_.Buffer().ID;
    lookup_.SelectedObject = true;
    if (SetHandleMode) SetHandleMode(1);
    show();
    editor_.Journal().Armed = true;
    editor_.RecordUndo(drawn_, map::uoCreated);
}

// Loads the object being drawn into the buffer. A drawing whose object has gone (an undo
// took it away) ends here.
bool TDrawingTools::loadDrawn() {
    const map::TOrxMapList& objects = instruments_.MapView().Map().Objects;
    if (drawn_ < 0 || drawn_ >= static_cast<int>(objects.size()) ||
        objects[static_cast<std::size_t>(drawn_)].ID != drawnId_ || !editor_.LoadObject(drawn_)) {
        drawing_ = false;
        return false;
    }
    return true;
}

// The moving point follows the pointer: the last point of a line or polygon, the opposite
// corner of a rectangle or ellipse, the end anchor of a curve with its control point.
void TDrawingTools::followPointer(map::TMapPoint p) {
    if (!loadDrawn()) return;
    const QRect before = deviceRect(editor_.Buffer());
    std::vector<map::TMapPoint>& points = editor_.Buffer().Points;
    if (points.empty()) return;
    switch (tool_) {
    case iRectangle:
    case iEllipse: {
        if (points.size() != 4 || points[0] == p) return;
        const map::TMapPoint a = points[0];
        points[1] = {p.X, a.Y};
        points[2] = p;
        points[3] = {a.X, p.Y};
        break;
    }
    case iBezier:
    case iBezierFill:
        if (points.back() == p || points.size() < 2) return;
        points[points.size() - 2] = p;
        points.back() = p;
        break;
    default:
        if (points.back() == p) return;
        points.back() = p;
        break;
    }
    editor_.PostObject();
    editor_.ReinitCentre();
    editor_.PostObject();
    showChange(before);
}

// Lines, polygons and curves: a left press starts the shape or fixes its moving point and
// adds a new one (a curve: a new straight segment), the finishing press ends it.
void TDrawingTools::clickPress(const TPointerEvent& e, std::uint8_t type) {
    const bool curve = type == map::cBezier || type == map::cBezierFill;
    if (!drawing_) {
        if (e.Button == mbLeft) start(e, type, curve ? 4 : 2);
        return;
    }
    if (finishPress(e)) {
        followPointer(e.World);
        finish(!curve);
        return;
    }
    if (e.Button != mbLeft) return;
    // A press is also where the pointer is (replayed input may come without the move).
    followPointer(e.World);
    if (!loadDrawn()) return;
    std::vector<map::TMapPoint> points = editor_.Buffer().Points;
    if (curve) {
        // The segment's two control points and its end anchor, the new moving point.
        points.insert(points.end(), 3, e.World);
    } else {
        points.back() = lookup_.SnapToVertex(points.back().X, points.back().Y);
        points.push_back(e.World);
    }
    editor_.Buffer().SetPoints(type, std::move(points));
    editor_.PostObject();
    show();
}

void TDrawingTools::rectanglePress(const TPointerEvent& e, std::uint8_t type) {
    if (drawing_) {
        followPointer(e.World);
        finish(false);
        return;
    }
    if (e.Button == mbLeft) start(e, type, 4);
}

// Ends the drawing: the moving point snapped when asked (the right-press finish of lines and
// polygons), a polygon of two points stored as a line, and OnAfterCreateObject raised once.
void TDrawingTools::finish(bool snapMovingPoint) {
    if (!drawing_) return;
    const bool stored = loadDrawn();
    drawing_ = false;
    if (stored) {
        map::TORXMapObjectMem& b = editor_.Buffer();
        const bool lineOrPolygon = b.ObjType == map::cPolygon || b.ObjType == map::cLine;
        bool changed = false;
        if (snapMovingPoint && lineOrPolygon && !b.Points.empty()) {
            const map::TMapPoint snapped =
                lookup_.SnapToVertex(b.Points.back().X, b.Points.back().Y);
            changed = !(snapped == b.Points.back());
            b.Points.back() = snapped;
        }
        if (b.ObjType == map::cPolygon && b.Points.size() == 2) {
            b.ObjType = map::cLine;
            changed = true;
        }
        if (changed) editor_.PostObject();
    }
    lookup_.SelectedObject = false;
    if (stored && OnAfterCreateObject)
        OnAfterCreateObject(instruments_.MapView().Map().Objects[static_cast<std::size_t>(drawn_)]);
    fullRedraw();
}

// --- Redraws ---

QRect TDrawingTools::deviceRect(const map::TORXMapObjectMem& o) const {
    const render::TViewParams v = instruments_.MapView().Renderer().ViewParams();
    const map::TWorldRect w = map::QuadBounds(o);
    const QRect box =
        QRect(render::ToDevice(v, w.Left, w.Top), render::ToDevice(v, w.Right, w.Bottom))
            .normalized();
    // The pen (a bordered line's casing too), the vertex markers, rounding.
    const int grow = std::max(0, options_.SizeRect) + 6 + render::RoundPx(o.Pen.Width * v.K());
    return box.adjusted(-grow, -grow, grow, grow);
}

void TDrawingTools::show() {
    const map::TOrxMapList& objects = instruments_.MapView().Map().Objects;
    if (drawn_ < 0 || drawn_ >= static_cast<int>(objects.size())) return;
    showChange(deviceRect(objects[static_cast<std::size_t>(drawn_)]));
}

void TDrawingTools::showChange(const QRect& before) {
    const map::TOrxMapList& objects = instruments_.MapView().Map().Objects;
    QRect after;
    if (drawn_ >= 0 && drawn_ < static_cast<int>(objects.size()))
        after = deviceRect(objects[static_cast<std::size_t>(drawn_)]);
    const QRect rects[] = {before, after};
    instruments_.MapView().Renderer().RedrawRects(rects);
    if (instruments_.RepaintRect)
        instruments_.RepaintRect(before | after);
    else if (instruments_.Repaint)
        instruments_.Repaint();
}

void TDrawingTools::fullRedraw() {
    render::TMapRenderer& renderer = instruments_.MapView().Renderer();
    renderer.MarkDirty();
    renderer.FullRedraw();
    if (instruments_.Repaint) instruments_.Repaint();
}

} // namespace kalvor::instruments
