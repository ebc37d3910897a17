// SPDX-License-Identifier: MIT
// The pick instrument's presses and drags on the selected object.
#include "mapengine/instruments/EditController.h"

#include "mapengine/edit/ShapeEdit.h"
#include "mapengine/edit/Transforms.h"
#include "mapengine/geometry/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace kalvor::instruments {

using map::TMapPoint;
using map::TORXMapObjectMem;

namespace {

// A drag step redraws only the object's rectangles: the editor's notice that the whole
// picture changed is held back while the step runs.
class TQuietEditor {
public:
    // The editor's OnChanged is moved out and restored by the destructor, so each return path of a
    // drag step, including early ones, puts it back.
    explicit TQuietEditor(map::TMapEditor& editor)
        : editor_(editor), saved_(std::move(editor.OnChanged)) {
        editor_.OnChanged = nullptr;
    }
    ~TQuietEditor() { editor_.OnChanged = std::move(saved_); }
    TQuietEditor(const TQuietEditor&) = delete;
    TQuietEditor& operator=(const TQuietEditor&) = delete;

private:
    map::TMapEditor& editor_;
    std::function<void()> saved_;
};

} // namespace

TEditController::TEditController(TMapInstruments& instruments, render::TMapView& view,
                                 TObjectCommands& commands)
    : instruments_(instruments), view_(view), commands_(commands) {
    // These three registrations are undone in the destructor, so the instruments object must
    // outlive this controller.
    instruments_.SetPickEditing(this);
    instruments_.SetHandler(iPick, this);
    instruments_.OnChooseEditingCursor = [this](QPoint device) { return ChooseCursor(device); };
}

TEditController::~TEditController() {
    instruments_.SetPickEditing(nullptr);
    instruments_.SetHandler(iPick, nullptr);
    instruments_.OnChooseEditingCursor = nullptr;
}

// Editing needs both the options' mpEdit and an object loaded into the editor.
bool TEditController::editing() const {
    return view_.Options().mpEdit && view_.Editor().Active();
}

bool TEditController::lockedOut() const {
    return map::LockedOut(view_.Editor().Buffer(), view_.Options().mpLocked);
}

// The pointer in world units; with MoveCell on, first kept to a 3-pixel grid.
TMapPoint TEditController::gridWorld(QPoint device) const {
    float x = static_cast<float>(device.x()), y = static_cast<float>(device.y());
    if (view_.Options().MoveCell) {
        // This floors each coordinate to a multiple of 3: 17 becomes 15. For negative values the
        // remainder is negative, so -5 becomes -3.
        x -= static_cast<float>(device.x() % 3);
        y -= static_cast<float>(device.y() % 3);
    }
    view_.View().ScreenToWorld(x, y);
    return {x, y};
}

// The device rectangle an object's drawing, house number and handles take.
QRect TEditController::objectRect(const TORXMapObjectMem& o) const {
    const map::TViewGeometry& v = view_.View();
    const map::TWorldRect b = map::QuadBounds(o);
    QRectF r(ToDeviceF(v, {static_cast<float>(b.Left), static_cast<float>(b.Top)}),
             ToDeviceF(v, {static_cast<float>(b.Right), static_cast<float>(b.Bottom)}));
    // The rectangle is normalized so the order of the converted corners does not matter. It is
    // then joined with the handle markers' bounds.
    QRect out = r.normalized().toAlignedRect() | HandleBounds(o, v, view_.Options().SizeRect);
    // The margin is half the pen width in device pixels, rounded up, plus 2: width 3 at K 1 gives
    // ceil(1.5)+2 = 4.
    const int pen = static_cast<int>(std::ceil(o.Pen.Width * v.K() / 2)) + 2;
    out.adjust(-pen, -pen, pen, pen);
    // With house numbers shown, the rectangle grows by half the largest number extent on each
    // side, so a number centred near an edge is covered.
    if (view_.Options().mpNumberDom) {
        const QSize n = view_.Renderer().MaxHouseNumberExtent();
        out.adjust(-n.width() / 2, -n.height() / 2, n.width() / 2, n.height() / 2);
    }
    return out;
}

QRect TEditController::currentRect() const {
    return objectRect(view_.Editor().Buffer());
}

void TEditController::fullRedraw() {
    view_.Renderer().MarkDirty();
    view_.Renderer().FullRedraw();
    if (instruments_.Repaint) instruments_.Repaint();
}

// Draws the union of the object's rectangles before and after a change in the back buffer
// and shows it (raised blocks of the 3D view reach outside them: the whole picture then).
void TEditController::redraw(const QRect& before, const QRect& after, bool strips) {
    if (view_.Options().View3D) {
        fullRedraw();
        return;
    }
    const QRect both = before | after;
    // With strips false the back buffer is not redrawn; only a window repaint of the area is
    // requested.
    if (strips) {
        const QRect one[1] = {both};
        view_.Renderer().RedrawRects(one);
    }
    if (instruments_.RepaintRect) instruments_.RepaintRect(both);
}

void TEditController::popup(const TMenuDescription& menu, QPoint at) {
    // The menu is remembered even when it is empty or no popup callback is set.
    lastMenu_ = menu;
    if (!menu.empty() && PopupMenu) PopupMenu(menu, at);
}

void TEditController::endPress() {
    // Clears every drag kind and the axis lock, so the next Move falls back to moving the whole
    // object.
    vertexDrag_ = scaling_ = rotating_ = pivotDrag_ = false;
    lock_ = TAxisLock::None;
}

// The first change of a drag or command is recorded while the journal is armed.
void TEditController::recordChange() {
    view_.Editor().RecordUndo(view_.Editor().CurrentIndex(), map::uoChanged);
}

// --- Press ---

bool TEditController::PressHandles(const TPointerEvent& e) {
    // The handles are hit-tested in this order: pivot, rotation corners, vertices, then scale
    // handles. The first hit consumes the press; false lets selection go ahead.
    lastMenu_.clear();
    if (!editing() || !view_.Lookup().SelectedObject) return false;
    const TORXMapObjectMem& o = view_.Editor().Buffer();
    const map::TViewGeometry& v = view_.View();
    const int s = view_.Options().SizeRect;
    const QPointF at(e.Device);
    const bool right = e.Button == mbRight;
    pressDevice_ = e.Device;
    // On the pivot, a right press opens the pivot menu and a left press starts dragging the pivot.
    if (mode_ == hmRotate && HitsHandle(at, PivotHandle(o, v), s)) {
        if (right)
            popup(PivotMenu(), e.Device);
        else
            pivotDrag_ = true;
        return true;
    }
    if (!rotating_ && mode_ == hmRotate) {
        for (const QPointF& h : CornerHandles(o, v)) {
            if (!HitsHandle(at, h, s)) continue;
            rotating_ = true;
            // The start angle runs from the object's centre to the press; rotationMove turns the
            // object by changes from it.
            startAngle_ = map::Direction({o.CentreX, o.CentreY}, e.World);
            return true;
        }
    }
    if (!vertexDrag_ && mode_ == hmVertex && GrabsVertices(o.ObjType)) {
        const std::vector<QPointF> points = VertexHandles(o, v);
        // Vertices are searched from last to first, so where handles overlap the later point is
        // the one taken.
        for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i) {
            if (!HitsHandle(at, points[static_cast<std::size_t>(i)], s)) continue;
            vertex_ = i;
            vertexDrag_ = true;
            if (!right) {
                if (OnNodeClick) OnNodeClick(o, i);
                return true;
            }
            // A right press never drags a vertex. On Bézier kinds only anchors (every third point)
            // get the menu, but vertex_ is still set for control points.
            vertexDrag_ = false;
            const bool bezier = o.ObjType == map::cBezier || o.ObjType == map::cBezierFill;
            if (!bezier || i % 3 == 0) popup(ObjectVertexMenu(), e.Device);
            return true;
        }
    }
    if (!vertexDrag_ && mode_ == hmScale) {
        const auto handles = ScaleHandles(o, v);
        // There are eight scale handles; a press that misses all of them clears scaling_.
        for (int i = 0; i < 8; ++i) {
            if (!HitsHandle(at, handles[static_cast<std::size_t>(i)], s)) continue;
            scaling_ = true;
            handle_ = i;
            return true;
        }
        scaling_ = false;
    }
    return false;
}

void TEditController::BeforeSelect(const TPointerEvent& e) {
    // A left press on an already selected object cycles the handle mode before the selection runs;
    // AfterSelect keeps that mode if the same object is hit again.
    if (e.Button == mbLeft && editing() && view_.Lookup().SelectedObject)
        mode_ = NextHandleMode(view_.Editor().Buffer().ObjType, mode_);
}

void TEditController::AfterSelect(const TPointerEvent& e, int found, int previous) {
    if (!view_.Options().mpEdit) return;
    map::TMapEditor& editor = view_.Editor();
    map::TMapLookup& lookup = view_.Lookup();
    pressDevice_ = e.Device;
    moveBegan_ = false;
    // A press on empty map disarms the journal and returns to scale mode.
    if (found < 0) {
        editor.Journal().Armed = false;
        mode_ = hmScale;
        return;
    }
    editor.Journal().Armed = true;
    if (e.Button == mbLeft && OnRegion) OnRegion(lookup.MultiSelection());
    // A different object, or none loaded, is loaded fresh in scale mode; the same object keeps the
    // mode chosen in BeforeSelect.
    if (found != previous || !editor.Active()) {
        mode_ = hmScale;
        editor.LoadObject(found);
    }
    const std::uint8_t type = editor.Buffer().ObjType;
    // Notes always use vertex handles, and text does too in place of scale mode.
    if ((type == map::cText && mode_ == hmScale) || type == map::cZametka) mode_ = hmVertex;
    // dragStart_ stays at the press to measure the total drag; dragOrigin_ advances with each
    // step.
    dragStart_ = dragOrigin_ = e.World;
    if (e.Button == mbRight) {
        vertexDrag_ = false;
        TMenuDescription menu =
            ObjectMenu(editor.Buffer(), static_cast<int>(lookup.MultiSelection().size()),
                       view_.Options().SystemPopUpMenu);
        std::vector<QString> captions;
        for (const THostItem& item : host_)
            captions.push_back(item.Caption);
        AppendHostItems(menu, captions);
        popup(menu, e.Device);
    }
}

// --- Drags ---

void TEditController::Move(const TPointerEvent& e) {
    if (!editing() || lockedOut() || !view_.Lookup().SelectedObject || !instruments_.ButtonDown())
        return;
    if (e.Button != mbLeft) return;
    // Drag kinds take precedence in this order; with none active, the press drags the whole
    // object.
    if (pivotDrag_)
        pivotMove(e);
    else if (vertexDrag_ && GrabsVertices(view_.Editor().Buffer().ObjType))
        vertexMove(e);
    else if (rotating_)
        rotationMove(e);
    else if (scaling_)
        scalingMove(e);
    else
        moveDrag(e);
}

void TEditController::applyLock(float& dx, float& dy, bool shift) {
    if (!shift) {
        lock_ = TAxisLock::None;
        return;
    }
    // The axis is chosen once per Shift drag, by the larger component of the first locked step:
    // dx=5, dy=2 locks horizontal and zeroes dy from then on. A tie gives vertical.
    if (lock_ == TAxisLock::None)
        lock_ = std::fabs(dx) > std::fabs(dy) ? TAxisLock::Horizontal : TAxisLock::Vertical;
    if (lock_ == TAxisLock::Horizontal)
        dy = 0;
    else
        dx = 0;
}

void TEditController::pivotMove(const TPointerEvent& e) {
    map::TMapEditor& editor = view_.Editor();
    TQuietEditor quiet(editor);
    recordChange();
    // Only a 40×40 square around the pivot marker, before and after, is repainted.
    auto square = [](QPointF c) {
        const QPoint p = c.toPoint();
        return QRect(p - QPoint(20, 20), p + QPoint(20, 20));
    };
    const QRect before = square(PivotHandle(editor.Buffer(), view_.View()));
    editor.Buffer().CentreX = e.World.X;
    editor.Buffer().CentreY = e.World.Y;
    const QRect after = square(PivotHandle(editor.Buffer(), view_.View()));
    editor.PostObject();
    edited_ = true;
    redraw(before, after, false);
}

void TEditController::vertexMove(const TPointerEvent& e) {
    map::TMapEditor& editor = view_.Editor();
    TQuietEditor quiet(editor);
    TMapPoint p = gridWorld(e.Device);
    float vx = 0, vy = 0;
    // A vertex index that no longer exists in the buffer makes the step do nothing.
    if (!map::GetPoint(editor.Buffer(), vertex_, vx, vy)) return;
    recordChange();
    // The delta runs from the vertex's current position to the grid pointer, so locking one axis
    // leaves that coordinate unchanged.
    float dx = p.X - vx, dy = p.Y - vy;
    applyLock(dx, dy, (e.Shift & ssShift) != 0);
    const QRect before = currentRect();
    editor.SetPoint(vertex_, vx + dx, vy + dy);
    editor.PostObject();
    edited_ = true;
    redraw(before, currentRect());
}

void TEditController::rotationMove(const TPointerEvent& e) {
    map::TMapEditor& editor = view_.Editor();
    TQuietEditor quiet(editor);
    recordChange();
    const QRect before = currentRect();
    const TMapPoint pivot{editor.Buffer().CentreX, editor.Buffer().CentreY};
    const double a = map::Direction(pivot, e.World);
    // The rotation is incremental: the object turns by the angle change since the last step, then
    // the reference is reset. Moving from 30° to 45° turns it by 15°.
    editor.RotateCurrent(a - startAngle_);
    editor.PostObject();
    startAngle_ = map::Direction(pivot, e.World);
    edited_ = true;
    redraw(before, currentRect());
    if (RefreshProperty) RefreshProperty();
}

void TEditController::scalingMove(const TPointerEvent& e) {
    map::TMapEditor& editor = view_.Editor();
    TQuietEditor quiet(editor);
    recordChange();
    const QRect before = currentRect();
    TORXMapObjectMem& b = editor.Buffer();
    // The buffer is both source and target of the scaling; Shift and the grabbed handle index are
    // passed through.
    editor.ScaleObject(b, b, (e.Shift & ssShift) != 0, handle_, e.World);
    editor.StoreBuffer();
    edited_ = true;
    redraw(before, currentRect());
}

void TEditController::moveDrag(const TPointerEvent& e) {
    // The move starts only once the pointer is more than 3 pixels from the press on some axis:
    // (3,3) is ignored, (4,0) starts it.
    if (!moveBegan_) {
        const QPoint d = e.Device - pressDevice_;
        if (std::abs(d.x()) <= 3 && std::abs(d.y()) <= 3) return;
        moveBegan_ = true;
    }
    map::TMapEditor& editor = view_.Editor();
    TQuietEditor quiet(editor);
    recordChange();
    const TMapPoint p = gridWorld(e.Device);
    // Each step moves by the delta from the previous step's grid point; OnDragObject gets the
    // straight distance from the press.
    float dx = p.X - dragOrigin_.X, dy = p.Y - dragOrigin_.Y;
    dragHappened_ = true;
    if (OnDragObject) OnDragObject(std::hypot(p.X - dragStart_.X, p.Y - dragStart_.Y));
    applyLock(dx, dy, (e.Shift & ssShift) != 0);
    const QRect before = currentRect();
    editor.MoveObject(editor.Buffer(), dx, dy);
    const std::uint8_t type = editor.Buffer().ObjType;
    // Moving resets the handle mode to the one a fresh selection of this type would get.
    mode_ = type == map::cText || type == map::cZametka ? hmVertex : hmScale;
    dragOrigin_ = p;
    editor.StoreBuffer();
    edited_ = true;
    redraw(before, currentRect());
}

void TEditController::Release(const TPointerEvent& e) {
    // The flag is read before it is cleared, so the property refresh below still knows a drag
    // happened.
    const bool dragged = dragHappened_;
    if (dragHappened_) {
        dragHappened_ = false;
        if (OnEndDragObject) OnEndDragObject();
    }
    lock_ = TAxisLock::None;
    pivotDrag_ = rotating_ = false;
    moveBegan_ = false;
    // While edge scrolling, a vertex or scale drag and its origin are kept so the drag goes on as
    // the map scrolls.
    if (!instruments_.EdgeScrolling()) {
        vertexDrag_ = scaling_ = false;
        dragOrigin_ = e.World;
    }
    if ((dragged || edited_) && RefreshProperty) RefreshProperty();
    edited_ = false;
}

bool TEditController::onHandle(QPointF at) const {
    const TORXMapObjectMem& o = view_.Editor().Buffer();
    const map::TViewGeometry& v = view_.View();
    const int s = view_.Options().SizeRect;
    // The handle sets tested for each mode match those PressHandles tests.
    auto any = [&](const auto& handles) {
        return std::any_of(handles.begin(), handles.end(),
                           [&](QPointF h) { return HitsHandle(at, h, s); });
    };
    if (mode_ == hmRotate) return HitsHandle(at, PivotHandle(o, v), s) || any(CornerHandles(o, v));
    if (mode_ == hmVertex) return GrabsVertices(o.ObjType) && any(VertexHandles(o, v));
    return any(ScaleHandles(o, v));
}

bool TEditController::WantsPress(QPoint device) const {
    if (!editing() || !view_.Lookup().SelectedObject || instruments_.Instrument() != iPick)
        return false;
    // A press is wanted on a handle of the current mode, or where a hit test made with the current
    // object's index finds an object.
    if (onHandle(QPointF(device))) return true;
    float x = static_cast<float>(device.x()), y = static_cast<float>(device.y());
    view_.View().ScreenToWorld(x, y);
    const int current = view_.Editor().CurrentIndex();
    return view_.Lookup().HitTestObject(x, y, current, view_.Map().Objects) >= 0;
}

// --- Cursor and handles ---

int TEditController::ChooseCursor(QPoint device) const {
    // -1 means no editing cursor; a locked object keeps the instrument's shown cursor.
    if (!editing() || !view_.Lookup().SelectedObject || instruments_.Instrument() == iDragMap)
        return -1;
    if (lockedOut()) return instruments_.ShownCursor();
    return HandleCursor(view_.Editor().Buffer(), mode_, view_.View(), QPointF(device),
                        view_.Options().SizeRect);
}

void TEditController::PaintHandles(QPainter& painter) const {
    // Handles are hidden for a locked object, so none can be seen for presses that lockedOut
    // refuses.
    if (!editing() || !view_.Lookup().SelectedObject || lockedOut()) return;
    DrawHandles(painter, view_.Editor().Buffer(), mode_, view_.View(), view_.Options().SizeRect);
}

} // namespace kalvor::instruments
