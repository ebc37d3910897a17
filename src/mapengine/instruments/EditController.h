// SPDX-License-Identifier: MIT
#pragma once
// TEditController: object editing by handles with the pick instrument, without a window. It
// hooks into a TMapInstruments (the pick press around its selection, the pick moves and
// releases, the cursor over the selected object) and works on the map view's edit buffer.
// Everything here needs the options' mpEdit; without it the pick instrument only selects.
//
// A left press on the selected object changes its handle mode (HandleEditing.h); a press on a
// handle grabs it instead of selecting: the pivot (rotation mode) is dragged, a quad corner
// (rotation mode) turns the object about the pivot, a vertex (vertex mode) is dragged, a
// scaling handle (scaling mode) scales the object (Shift keeps the ratio). Holding the left
// button on the object and moving more than 3 pixels drags the object; Shift locks a drag to
// the axis it starts along until Shift is let go. With MoveCell the pointer of move and vertex
// drags keeps to a 3-pixel grid.
//
// A right press on an object builds its menu (ObjectMenu.h, the host's items appended), on a
// vertex the vertex menu (not on a Bézier curve's control points), on the pivot the pivot
// menu; PopupMenu shows it and every item comes back to Command, the one handler of the
// three menus and the host's items.
//
// Every edit redraws only the rectangles of the object before and after (the back buffer's
// strips, then RepaintRect of the instruments); with the 3D view on the picture is drawn anew.
// The references given to the constructor are not owned and must outlive this object, which
// unhooks itself when destroyed. Main thread only.
#include "mapengine/instruments/GraphEditing.h"
#include "mapengine/instruments/HandleEditing.h"
#include "mapengine/instruments/InstrumentHandler.h"
#include "mapengine/instruments/MapInstruments.h"
#include "mapengine/instruments/ObjectMenu.h"
#include "mapengine/render/MapView.h"

#include <QPainter>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

namespace kalvor::instruments {

enum class TAxisLock { None, Horizontal, Vertical };

class TEditController final : public IInstrumentHandler, public IPickEditing {
public:
    TEditController(TMapInstruments& instruments, render::TMapView& view,
                    TObjectCommands& commands);
    ~TEditController() override;
    TEditController(const TEditController&) = delete;
    TEditController& operator=(const TEditController&) = delete;

    // --- State ---
    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    int VertexIndex() const { return vertex_; }
    bool VertexDragging() const { return vertexDrag_; }
    bool Scaling() const { return scaling_; }
    int ScalingHandle() const { return handle_; }
    bool Rotating() const { return rotating_; }
    bool PivotDragging() const { return pivotDrag_; }
    bool DragHappened() const { return dragHappened_; }
    TAxisLock AxisLock() const { return lock_; }

    // --- Menus ---
    // An item of the host's own menu, copied into the object menu as "_OrxMapPopUp" + its
    // position; its click handler runs when the copy is chosen.
    struct THostItem {
        QString Caption;
        std::function<void()> OnClick;
    };
    void SetHostMenu(std::vector<THostItem> items) { host_ = std::move(items); }
    // The menu the last right press built (empty after any other press or none).
    const TMenuDescription& LastMenu() const { return lastMenu_; }
    // Runs an item of the object, vertex or pivot menu or a host item by name; false for any
    // other name or when editing is off.
    bool Command(const std::string& name);

    // Whether a press at `device` with the pick tool would edit the selected object (it hits
    // one of its handles or the object itself), so that it must not move the map instead.
    bool WantsPress(QPoint device) const;

    // --- Drawing ---
    // The handles of the selected object (the overlays' handle slot).
    void PaintHandles(QPainter& painter) const;
    // The cursor over the selected object's handles, -1 for the instrument's own.
    int ChooseCursor(QPoint device) const;

    // --- Events ---
    std::function<void(double dlina)> OnDragObject; // world units from the press point
    std::function<void()> OnEndDragObject;
    std::function<void(const map::TORXMapObjectMem& buffer, int vertex)> OnNodeClick;
    std::function<void(const std::vector<int>& selected)> OnRegion;
    // Shows a menu at a device point; its choice comes back to Command.
    std::function<void(const TMenuDescription& menu, QPoint at)> PopupMenu;
    // The objects changed by the mouse (after a drag, a menu command): a property frame shows
    // the buffer again.
    std::function<void()> RefreshProperty;

    // --- IPickEditing, IInstrumentHandler (the pick instrument) ---
    bool PressHandles(const TPointerEvent& e) override;
    void BeforeSelect(const TPointerEvent& e) override;
    void AfterSelect(const TPointerEvent& e, int found, int previous) override;
    void Move(const TPointerEvent& e) override;
    void Release(const TPointerEvent& e) override;

private:
    bool editing() const;
    bool onHandle(QPointF at) const;
    bool lockedOut() const;
    map::TMapPoint gridWorld(QPoint device) const;
    QRect objectRect(const map::TORXMapObjectMem& o) const;
    QRect currentRect() const;
    void redraw(const QRect& before, const QRect& after, bool strips = true);
    void fullRedraw();
    void popup(const TMenuDescription& menu, QPoint at);
    void endPress();
    void recordChange();

    void pivotMove(const TPointerEvent& e);
    void vertexMove(const TPointerEvent& e);
    void rotationMove(const TPointerEvent& e);
    void scalingMove(const TPointerEvent& e);
    void moveDrag(const TPointerEvent& e);
    void applyLock(float& dx, float& dy, bool shift);

    bool vertexCommand(const std::string& name);
    bool hostCommand(const std::string& name);

    TMapInstruments& instruments_;
    render::TMapView& view_;
    TObjectCommands& commands_;
    // The drawing instruments (polygon, line, rectangle, ellipse, Bézier curves, picture) are
    // a handler of their own over the same instruments, editor and lookup; whoever builds the
    // editing of a map control creates them beside this controller.

    int mode_ = hmScale;
    bool scaling_ = false;
    int handle_ = 0;
    int vertex_ = -1;
    bool vertexDrag_ = false;
    bool rotating_ = false;
    double startAngle_ = 0;
    bool pivotDrag_ = false;
    bool dragHappened_ = false;
    bool moveBegan_ = false;
    bool edited_ = false; // a drag of this press changed the object
    TAxisLock lock_ = TAxisLock::None;
    QPoint pressDevice_;
    map::TMapPoint dragStart_, dragOrigin_;
    TMenuDescription lastMenu_;
    std::vector<THostItem> host_;
};

} // namespace kalvor::instruments
